// The entry chain and its orders: node allocation, the head removal, the
// key comparison and the sorted order of the scan's records in O(n log n).
// The sort orders small key records in an array rather than linked nodes,
// so that it does not chase links across the heap.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "platform/text/ascii.h"

namespace {

int folded(char c) { return static_cast<signed char>(ascii_upper(c)); }

// Character codes with a to z taken as A to Z, each byte a signed 8-bit value.
int compare_text(const char* a, const char* b) {
    for (;; a++, b++) {
        int x = folded(*a);
        int y = folded(*b);
        if (x != y) return x - y;
        if (x == 0) return 0;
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
    if (method == sort_by_size) return static_cast<uint64_t>(item.size) ^ (uint64_t{1} << 63);
    if (method == sort_by_name) return text_prefix(item.name, item.ext);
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

// The node and its name in one allocation, the name (and an extension
// kept behind it) right behind the node.
Entry* new_entry_node(const Entry& entry) {
    const char* name = entry.name ? entry.name : "";
    size_t length = std::strlen(name);
    size_t stored = length + 1;
    if (entry.name && (entry.forms & ext_not_plain)) stored += std::strlen(name + stored) + 1;
    void* memory = ::operator new(sizeof(Entry) + stored);
    Entry* node = new (memory) Entry(entry);
    char* copy = reinterpret_cast<char*>(node + 1);
    std::memcpy(copy, name, stored);
    node->name = copy;
    node->name_length = static_cast<uint16_t>(length);
    if (!entry.name) node->forms = 0;
    node->next = nullptr;
    // The copy fills every field; cppcheck does not follow the copy constructor.
    // cppcheck-suppress uninitStructMember
    return node;
}

void pop_head(EntryList* list) {
    Entry* node = *list;
    *list = node->next;
    ::operator delete(node);
}

int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which) {
    if (which != sort_by_name) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int result = compare_text(a1, b1);
    return result != 0 ? result : compare_text(a2, b2);
}

std::vector<uint32_t> sorted_order(const SortItem* items, size_t count, int method) {
    std::vector<uint32_t> order(count);
    if (method < sort_by_name || method > sort_by_size) {
        for (size_t k = 0; k < count; k++) order[k] = static_cast<uint32_t>(k);
        return order;
    }
    std::vector<SortKey> keys(count);
    for (size_t k = 0; k < count; k++) keys[k] = {sort_key(items[k], method), static_cast<uint32_t>(k)};
    // Equal names or extensions come out last-found first (the order of an
    // insertion that puts a new entry in front of its equals): a stable
    // sort of the reversed order. Equal sizes keep the order found.
    if (method != sort_by_size) std::reverse(keys.begin(), keys.end());
    sort_by_key(keys);
    // Equal sizes are equal; equal text keys are told apart by the whole
    // texts, in a stable sort of each run of them.
    if (method != sort_by_size) {
        auto before = [items, method](const SortKey& a, const SortKey& b) {
            const SortItem& x = items[a.index];
            const SortItem& y = items[b.index];
            return compare_two_keys(x.name, y.name, x.ext, y.ext, method) < 0;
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
