// The orders of the entries: the sorted order of the scan's records by the
// sort method's keys, which the platform's sort gives.
#include <cstddef>
#include <vector>

#include "config/sort_methods.h"
#include "listing/entry.h"
#include "platform/sort/key_sort.h"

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
