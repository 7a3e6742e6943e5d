// The entry chain and its orders: node allocation, the insertion by
// sort_method, the head removal, the key comparison and the chain sort that
// gives the insertion's order in O(n log n). The chain sort orders small
// key records in an array rather than the nodes themselves, so that it does
// not chase links across the heap.
#include <algorithm>
#include <utility>
#include <vector>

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

// One sort record per node: a key whose unsigned order is the order of
// the method, exact for sizes and for the first eight characters of texts.
struct SortKey {
    uint64_t key;
    Entry* node;
};

// A character as an unsigned byte whose order is that of the folded signed
// value; the terminator becomes 128, which no other character gives.
uint64_t key_byte(char c) { return static_cast<uint64_t>(folded(c) + 128); }

// The first eight bytes of primary, its terminator, secondary and its
// terminator, in key_byte form. Comparing the whole sequences so formed
// gives the order of the two-key comparison, so equal prefixes leave
// only the rest to compare.
uint64_t text_prefix(const char* primary, const char* secondary) {
    uint64_t key = 0;
    int used = 0;
    for (const char* text : {primary, secondary}) {
        for (;; text++) {
            if (used == 8) return key;
            key = key << 8 | key_byte(*text);
            used++;
            if (*text == '\0') break;
        }
    }
    return key << (8 * (8 - used));
}

uint64_t sort_key(const Entry* node, int method) {
    if (method == 3) return static_cast<uint64_t>(node->size) ^ (uint64_t{1} << 63);
    if (method == 1) return text_prefix(node->name.c_str(), node->ext);
    return text_prefix(node->ext, node->name.c_str());
}

// Stable sort of the chain by the method's key, ascending; relinks the nodes.
Entry* sort_nodes(Entry* list, int method, bool last_found_first) {
    std::vector<SortKey> keys;
    for (Entry* node = list; node; node = node->next) keys.push_back({sort_key(node, method), node});
    if (keys.size() < 2) return list;
    if (last_found_first) std::reverse(keys.begin(), keys.end());
    int which = method == 1 ? 1 : 0;
    std::stable_sort(keys.begin(), keys.end(), [method, which](const SortKey& a, const SortKey& b) {
        if (a.key != b.key) return a.key < b.key;
        if (method == 3) return false;
        return compare_two_keys(a.node->name.c_str(), b.node->name.c_str(), a.node->ext, b.node->ext, which) < 0;
    });
    for (size_t k = 0; k + 1 < keys.size(); k++) keys[k].node->next = keys[k + 1].node;
    keys.back().node->next = nullptr;
    return keys.front().node;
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
        *list = sort_nodes(*list, method, true);
        break;
    case 3:
        // A new entry goes behind the equal sizes: discovery order holds.
        *list = sort_nodes(*list, method, false);
        break;
    default:
        break;
    }
}
