// The entry chain and its orders (placeholder).
#include "config/settings.h"
#include "listing/entry.h"

EntryList main_list = nullptr;
int32_t entry_count = 0;
float total_bytes = 0;
float allocated_bytes = 0;

Entry* new_entry_node(const Entry& entry) {
    Entry* node = new Entry(entry);
    node->next = nullptr;
    return node;
}
void insert_after(Entry* node, const Entry& entry) {
    if (!node) return;
    Entry* n = new_entry_node(entry);
    n->next = node->next;
    node->next = n;
}
void insert_sorted(EntryList* list, const Entry& entry) {
    Entry* n = new_entry_node(entry);
    n->next = *list;
    *list = n;
}
void pop_head(EntryList* list) {
    Entry* n = *list;
    *list = n->next;
    delete n;
}
int compare_two_keys(const char*, const char*, const char*, const char*, int) { return 0; }
void sort_chain(EntryList*, int) {}
