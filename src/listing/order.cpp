// The entry chain and its orders: node allocation, the insertion by
// sort_method, the head removal, the key comparison and the chain sort that
// gives the insertion's order in O(n log n). The sort orders small key
// records in an array rather than linked nodes, so that it does not chase
// links across the heap.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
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
    case 1: return compare_two_keys(entry.name, node.name, entry.ext, node.ext, 1) <= 0;
    case 2: return compare_two_keys(entry.name, node.name, entry.ext, node.ext, 0) <= 0;
    case 3: return node.size > entry.size;
    default: return false;
    }
}

// One sort record per item: a key whose unsigned order is the order of
// the method, exact for sizes and for the first eight characters of texts.
struct SortKey {
    uint64_t key;
    uint32_t index;
};

// A character as an unsigned byte whose order is that of the folded signed
// value; the terminator becomes 128, which no other character gives.
uint64_t key_byte(char c) { return static_cast<unsigned char>(folded(c) + 128); }

// The first eight bytes of primary, its terminator, secondary and its
// terminator, in key_byte form. Comparing the whole sequences so formed
// gives the order of the two-key comparison, so equal prefixes leave
// only the rest to compare.
uint64_t text_prefix(const char* primary, const char* secondary) {
    unsigned char bytes[8] = {};
    int used = 0;
    for (const char* text : {primary, secondary}) {
        for (; used < 8; text++) {
            bytes[used++] = static_cast<unsigned char>(key_byte(*text));
            if (*text == '\0') break;
        }
    }
    uint64_t key = 0;
    for (unsigned char b : bytes) key = key << 8 | b;
    return key;
}

uint64_t sort_key(const SortItem& item, int method) {
    if (method == 3) return static_cast<uint64_t>(item.size) ^ (uint64_t{1} << 63);
    if (method == 1) return text_prefix(item.name, item.ext);
    return text_prefix(item.ext, item.name);
}

// A stable sort of the records by key: a counting pass per key byte, the
// lowest first; a byte that every key shares needs no pass. Linear in the
// records, with no comparison to mispredict.
void sort_by_key(std::vector<SortKey>& keys) {
    size_t count = keys.size();
    if (count < 2) return;
    std::vector<size_t> starts(8 * 256, 0);
    for (const SortKey& record : keys) {
        for (int b = 0; b < 8; b++) starts[static_cast<size_t>(b) * 256 + ((record.key >> (8 * b)) & 0xFF)]++;
    }
    std::vector<SortKey> other(count);
    SortKey* from = keys.data();
    SortKey* to = other.data();
    for (int b = 0; b < 8; b++) {
        size_t* start = starts.data() + static_cast<size_t>(b) * 256;
        if (start[(from[0].key >> (8 * b)) & 0xFF] == count) continue;
        size_t offset = 0;
        for (int digit = 0; digit < 256; digit++) {
            size_t n = start[digit];
            start[digit] = offset;
            offset += n;
        }
        for (size_t k = 0; k < count; k++) to[start[(from[k].key >> (8 * b)) & 0xFF]++] = from[k];
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + count, keys.data());
}

}  // namespace

// The node and its name in one allocation, the name right behind the node.
Entry* new_entry_node(const Entry& entry) {
    const char* name = entry.name ? entry.name : "";
    size_t length = std::strlen(name);
    void* memory = ::operator new(sizeof(Entry) + length + 1);
    Entry* node = new (memory) Entry(entry);
    char* copy = reinterpret_cast<char*>(node + 1);
    std::memcpy(copy, name, length + 1);
    node->name = copy;
    node->name_length = static_cast<uint16_t>(length);
    node->next = nullptr;
    // The copy fills every field; cppcheck does not follow the copy constructor.
    // cppcheck-suppress uninitStructMember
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
    ::operator delete(node);
}

int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which) {
    if (which != 1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int result = compare_text(a1, b1);
    return result != 0 ? result : compare_text(a2, b2);
}

std::vector<uint32_t> sorted_order(const SortItem* items, size_t count, int method) {
    std::vector<uint32_t> order(count);
    if (method < 1 || method > 3) {
        for (size_t k = 0; k < count; k++) order[k] = static_cast<uint32_t>(k);
        return order;
    }
    std::vector<SortKey> keys(count);
    for (size_t k = 0; k < count; k++) keys[k] = {sort_key(items[k], method), static_cast<uint32_t>(k)};
    // The insertion puts a new entry in front of its equal names or
    // extensions, so those come out last-found first: a stable sort of the
    // reversed order. Behind equal sizes, so those keep discovery order.
    if (method != 3) std::reverse(keys.begin(), keys.end());
    sort_by_key(keys);
    // Equal sizes are equal; equal text keys are told apart by the whole
    // texts, in a stable sort of each run of them.
    if (method != 3) {
        int which = method == 1 ? 1 : 0;
        auto before = [items, which](const SortKey& a, const SortKey& b) {
            const SortItem& x = items[a.index];
            const SortItem& y = items[b.index];
            return compare_two_keys(x.name, y.name, x.ext, y.ext, which) < 0;
        };
        for (size_t start = 0; start < count;) {
            size_t end = start + 1;
            while (end < count && keys[end].key == keys[start].key) end++;
            if (end - start > 1)
                std::stable_sort(keys.begin() + static_cast<ptrdiff_t>(start),
                                 keys.begin() + static_cast<ptrdiff_t>(end), before);
            start = end;
        }
    }
    for (size_t k = 0; k < count; k++) order[k] = keys[k].index;
    return order;
}

void sort_chain(EntryList* list, int method) {
    if (method < 1 || method > 3) return;
    std::vector<Entry*> nodes;
    std::vector<SortItem> items;
    for (Entry* node = *list; node; node = node->next) {
        nodes.push_back(node);
        items.push_back({node->name, node->ext, node->size});
    }
    if (nodes.size() < 2) return;
    std::vector<uint32_t> order = sorted_order(items.data(), items.size(), method);
    for (size_t k = 0; k + 1 < order.size(); k++) nodes[order[k]]->next = nodes[order[k + 1]];
    nodes[order.back()]->next = nullptr;
    *list = nodes[order.front()];
}
