// Entries made the plain way, as references for the listing's tests.
#include "entries.h"

#include <cstring>

#include "../../support/key_order.h"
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

// A node holding a copy of the entry and of its name.
ReferenceNode* new_node(const Entry& entry, ReferenceNode* next) {
    ReferenceNode* node = new ReferenceNode{entry, entry.name ? entry.name : "", next};
    node->entry.name = node->name.c_str();
    return node;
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

void insert_sorted(ReferenceList* list, const Entry& entry, int method) {
    ReferenceNode* in_front = nullptr;
    for (ReferenceNode* node = *list; node && !goes_before(entry, node->entry, method); node = node->next) {
        in_front = node;
    }
    ReferenceList* place = in_front ? &in_front->next : list;
    *place = new_node(entry, *place);
}

void free_chain(ReferenceList* list) {
    while (ReferenceNode* node = *list) {
        *list = node->next;
        delete node;
    }
}
