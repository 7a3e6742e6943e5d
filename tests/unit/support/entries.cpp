// Entries made the plain way, as references for the listing's tests.
#include "entries.h"

#include <cstring>

#include "config/settings.h"
#include "listing/scan.h"
#include "platform/files/files.h"

namespace {

// Whether a new entry is placed in front of the node by the insertion.
bool goes_before(const Entry& entry, const Entry& node, int method) {
    switch (method) {
    case sort_by_name:
    case sort_by_extension: return compare_two_keys(entry.name, node.name, entry.ext, node.ext, method) <= 0;
    case sort_by_size: return node.size > entry.size;
    default: return false;
    }
}

}  // namespace

void make_entry(const FindRecord& record, Entry* entry, char* name) {
    char ext_text[ext_text_capacity];
    size_t name_length = fill_entry(record, entry, ext_text);
    std::memcpy(name, record.name, name_length);
    name[name_length] = '\0';
    std::strcpy(name + name_length + 1, ext_text);
    entry->name = name;
}

void insert_after(Entry* node, const Entry& entry) {
    if (!node) return;
    Entry* added = new_entry_node(entry);
    added->next = node->next;
    node->next = added;
}

void insert_sorted(EntryList* list, const Entry& entry) {
    int method = config.sort_method;
    Entry* in_front = nullptr;
    for (Entry* node = *list; node && !goes_before(entry, *node, method); node = node->next) in_front = node;
    if (!in_front) {
        Entry* added = new_entry_node(entry);
        added->next = *list;
        *list = added;
    } else {
        insert_after(in_front, entry);
    }
}
