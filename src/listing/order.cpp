// The orders of the entries: the key comparison and the sorted order of
// the scan's records, which the platform's sort gives by the same keys.
#include <cstddef>
#include <utility>
#include <vector>

#include "config/sort_methods.h"
#include "listing/entry.h"
#include "platform/sort/key_sort.h"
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

}  // namespace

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
    const SortMethod* sort = find_sort_method(method);
    if (!sort || sort->key == OrderKey::found || count < 2) {
        for (size_t k = 0; k < count; k++) order[k] = static_cast<uint32_t>(k);
        return order;
    }
    // Name then extension by name, the other way round by extension.
    bool by_name = sort->key == OrderKey::name_extension;
    SortRecords records{items,
                        count,
                        sizeof(SortItem),
                        by_name ? offsetof(SortItem, name) : offsetof(SortItem, ext),
                        by_name ? offsetof(SortItem, ext) : offsetof(SortItem, name),
                        offsetof(SortItem, size)};
    bool last_found_first = sort->ties == EqualKeys::last_found_first;
    if (sort->key == OrderKey::size) {
        order_by_numbers(records, last_found_first, order.data());
    } else {
        order_by_texts(records, last_found_first, order.data());
    }
    return order;
}
