// The entry chain and its orders: node allocation, the insertion by
// sort_method, the head removal, the key comparison and the chain sort that
// gives the insertion's order in O(n log n).
#include <utility>

#include "config/settings.h"
#include "listing/entry.h"

EntryList main_list = nullptr;
int32_t entry_count = 0;
float total_bytes = 0;
float allocated_bytes = 0;

namespace {

int folded(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return static_cast<signed char>(c);
}

// Character codes with a to z taken as A to Z, each byte a signed 8-bit value.
int compare_text(const char* a, const char* b) {
    for (;; a++, b++) {
        int x = folded(*a);
        int y = folded(*b);
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
}

// Whether a new entry is placed in front of the node by the insertion.
bool goes_before(const Entry& entry, const Entry& node, int method) {
    switch (method) {
    case 1: return compare_two_keys(entry.name.c_str(), node.name.c_str(), entry.ext, node.ext, 1) <= 0;
    case 2: return compare_two_keys(entry.name.c_str(), node.name.c_str(), entry.ext, node.ext, 0) <= 0;
    case 3: return node.size > entry.size;
    default: return false;
    }
}

// Whether a sorts after b, so that b must come first in the output.
bool after(const Entry* a, const Entry* b, int method) {
    if (method == 3) return a->size > b->size;
    return compare_two_keys(a->name.c_str(), b->name.c_str(), a->ext, b->ext, method == 1 ? 1 : 0) > 0;
}

Entry* reversed(Entry* list) {
    Entry* out = nullptr;
    while (list) {
        Entry* next = list->next;
        list->next = out;
        out = list;
        list = next;
    }
    return out;
}

// Cuts the first count nodes off *list and returns them; *list keeps the rest.
Entry* take_run(Entry** list, size_t count) {
    Entry* head = *list;
    Entry* last = nullptr;
    Entry* node = head;
    for (size_t k = 0; k < count && node; k++) {
        last = node;
        node = node->next;
    }
    if (last) last->next = nullptr;
    *list = node;
    return head;
}

// Stable merge: on equal keys the node of the left run comes first.
// Appends to *tail and returns the new tail link.
Entry** merge_runs(Entry* left, Entry* right, Entry** tail, int method) {
    while (left && right) {
        if (after(left, right, method)) {
            *tail = right;
            right = right->next;
        } else {
            *tail = left;
            left = left->next;
        }
        tail = &(*tail)->next;
    }
    *tail = left ? left : right;
    while (*tail) tail = &(*tail)->next;
    return tail;
}

// Bottom-up stable merge sort of a chain, ascending by the method's key.
Entry* merge_sort(Entry* list, int method) {
    if (!list || !list->next) return list;
    for (size_t width = 1;; width *= 2) {
        Entry* rest = list;
        Entry* out = nullptr;
        Entry** tail = &out;
        size_t merges = 0;
        while (rest) {
            Entry* left = take_run(&rest, width);
            Entry* right = take_run(&rest, width);
            tail = merge_runs(left, right, tail, method);
            merges++;
        }
        list = out;
        if (merges <= 1) return list;
    }
}

}  // namespace

Entry* new_entry_node(const Entry& entry) {
    Entry* node = new Entry(entry);
    node->next = nullptr;
    return node;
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

void pop_head(EntryList* list) {
    Entry* node = *list;
    *list = node->next;
    delete node;
}

int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which) {
    if (which != 1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int result = compare_text(a1, b1);
    return result != 0 ? result : compare_text(a2, b2);
}

void sort_chain(EntryList* list, int method) {
    switch (method) {
    case 1:
    case 2:
        // The insertion puts a new entry in front of its equals, so equal
        // keys come out last-found first: a stable sort of the reversed chain.
        *list = merge_sort(reversed(*list), method);
        break;
    case 3:
        // A new entry goes behind the equal sizes: discovery order holds.
        *list = merge_sort(*list, method);
        break;
    default:
        break;
    }
}
