// Entries made the plain way, as references for the listing's tests: the
// packed date and time of fields, the entry of one match with its name in a
// buffer, and the insertion of an entry into a chain in sort order, which
// the scan's sorted order must equal.
#pragma once
#include <cstdint>
#include <string>

#include "listing/entry.h"

inline uint16_t packed_date(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
inline uint16_t packed_time(int hour, int minute, int second) {
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

struct FindRecord;

// Fills the entry of one match, its name part (and an extension kept behind
// it) into name (256 + ext_text_capacity bytes), to which the entry then
// points.
void make_entry(const FindRecord& record, Entry* entry, char* name);

// A node of the reference chain: a copy of an entry and of its name.
struct ReferenceNode {
    Entry entry;
    std::string name;
    ReferenceNode* next;
};
using ReferenceList = ReferenceNode*;

// Inserts a node holding a copy of the entry in front of the first node it
// goes before for the sort method: by name or extension before the first
// node that is not less (so before its equals), by size before the first
// larger one, and at the end for any other method.
void insert_sorted(ReferenceList* list, const Entry& entry, int method);
// Frees every node of the chain.
void free_chain(ReferenceList* list);
