// One listed directory entry, and the orders of the entries. An entry keeps
// only what its order and its drawing need: the texts and colours of its
// size, attributes, date and time are made from these fields when it is
// drawn (listing/entry_texts.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct Entry {
    // The found name up to its last dot, kept whole, as the file system
    // holds it. An extension that is not plain ASCII follows the name's
    // terminating zero, and then the whole of one that is long.
    const char* name;
    int64_t size;   // as the search reports it
    uint16_t date;  // packed: 15-9 years since 1980, 8-5 month, 4-0 day
    uint16_t time;  // packed: 15-11 hour, 10-5 minute, 4-0 seconds / 2
    uint16_t name_length;
    uint8_t attributes;  // the search's attribute bits
    uint8_t forms;       // which of its texts are not plain ASCII (entry_forms)
    char ext[4];         // up to 3 characters of plain ASCII; empty for one kept behind the name
};

// Entry::forms: texts with a byte outside printable ASCII, which are shown
// through the console's conversion and sorted by their order texts; and an
// extension longer than the three characters that sort it.
enum entry_forms : uint8_t {
    name_not_plain = 1,
    ext_not_plain = 2,  // kept behind the name
    ext_long = 4,       // kept whole for the eye behind the name (and behind one not plain)
};

// The extension kept for an entry: its first three characters, filled
// with blanks to three characters for an entry that takes its colour from
// the extension table. One that is not plain ASCII takes up to 12 bytes
// and its terminating zero.
inline constexpr size_t ext_text_capacity = 16;
inline const char* entry_ext(const Entry& entry) {
    return entry.forms & ext_not_plain ? entry.name + entry.name_length + 1 : entry.ext;
}
// The extension as it is shown: the whole of a long one, else as kept.
inline const char* entry_shown_ext(const Entry& entry) {
    if (!(entry.forms & ext_long)) return entry_ext(entry);
    const char* behind = entry.name + entry.name_length + 1;
    return entry.forms & ext_not_plain ? behind + std::strlen(behind) + 1 : behind;
}
// Whether the entry shows an extension: one that is not empty or blank.
// Without one, the name may take the whole name field.
inline bool entry_has_extension(const Entry& entry) {
    for (const char* ext = entry_shown_ext(entry); *ext != '\0'; ext++) {
        if (*ext != ' ') return true;
    }
    return false;
}

// What the orders compare of one entry.
struct SortItem {
    const char* name;
    const char* ext;
    int64_t size;
};
// The indexes of count items, found in index order, in the order of the
// sort method (config/sort_methods.h): ascending by its key (the texts by
// the bytes of the name order, platform/text/names.h order_key_byte, sizes
// as numbers), equal keys as its ties go; a value that names no method
// keeps the order found.
std::vector<uint32_t> sorted_order(const SortItem* items, size_t count, int method);
