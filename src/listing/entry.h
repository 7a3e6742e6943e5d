// One listed directory entry with its ready-made texts and colours, and the
// singly linked chain that holds the entries in display order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

struct Entry {
    std::string name;    // the found name up to its last dot, kept whole
    char ext[4];         // up to 3 characters
    char size_text[24];  // " <DIR>" or the size
    char attr_text[5];   // A H R S or blanks
    char date_text[9];   // mm-dd-yy
    char time_text[6];   // hh:mm
    ColourPair name_colour;
    ColourPair size_text_colour;
    int64_t size;
    Entry* next;
};

using EntryList = Entry*;

extern EntryList main_list;
extern int32_t entry_count;
extern float total_bytes;
extern float allocated_bytes;

Entry* new_entry_node(const Entry& entry);
void insert_after(Entry* node, const Entry& entry);
void insert_sorted(EntryList* list, const Entry& entry);
void pop_head(EntryList* list);
int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which);

// Puts a chain built in discovery order into the order that insert_sorted
// would have built for sort_method, ties included, in O(n log n).
void sort_chain(EntryList* list, int method);

// What the orders compare of one entry.
struct SortItem {
    const char* name;
    const char* ext;
    int64_t size;
};
// The indexes of count items, found in index order, in the order that
// insert_sorted would have given them for the method, ties included.
std::vector<uint32_t> sorted_order(const SortItem* items, size_t count, int method);
