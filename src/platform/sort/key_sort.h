// The stable order of records by their keys: two texts, or a number, read
// from the caller's array of records. Large counts are sorted on several
// threads; the order is the same on any number of them.
#pragma once
#include <cstddef>
#include <cstdint>

// Where the keys lie: count records of stride bytes from base, each
// holding, at these offsets, the pointers to its two zero-ended texts and
// a number (an int64_t). The records and texts stay unchanged meanwhile.
struct SortRecords {
    const void* base;
    size_t count;
    size_t stride;
    size_t first_text;
    size_t second_text;
    size_t number;
};

// The order of the records by their first texts and, where those are
// equal, by their second ones: texts compared byte by byte, the letters a
// to z taken as A to Z and each byte as a signed 8-bit value, a shorter
// text first where it is the beginning of the longer. Records of equal
// keys come out in the order of the records, or the last of them first.
// Writes the indexes of the records into order[0, count).
void order_by_texts(const SortRecords& records, bool equal_last_first, uint32_t* order);

// The order of the records by their numbers, the smallest first, equal
// numbers as by the texts.
void order_by_numbers(const SortRecords& records, bool equal_last_first, uint32_t* order);
