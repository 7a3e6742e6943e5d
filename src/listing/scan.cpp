// The directory scan: every match of the pattern is kept as an entry record
// in discovery order, the records are sorted once at the end, and the
// listing reads them in that order where they are; the listed count, both
// byte totals and the widest texts are found on the way. The records and
// their name parts are kept in blocks that never move: the scan grows
// without copying, and holds no more than the matches need.
#include "listing/scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "listing/entry_texts.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/text/names.h"

namespace {

constexpr size_t records_per_block = 4096;
constexpr size_t name_block_bytes = 65536;

Entry* new_record(EntryStore* store) {
    if (store->record_count % records_per_block == 0) {
        store->record_blocks.emplace_back(new Entry[records_per_block]);  // left uninitialised until filled
    }
    return &store->record_blocks.back()[store->record_count++ % records_per_block];
}

const Entry& record_at(const EntryStore& store, size_t index) {
    return store.record_blocks[index / records_per_block][index % records_per_block];
}

// The texts of a kept match in the last name block, in this order, each
// followed by a zero: the name part, an extension that is not plain ASCII,
// the whole of a long extension, and the order texts of whichever of the
// name part and the extension is not plain ASCII. The listing draws the
// first three; the order texts serve the sort alone.
const char* store_texts(EntryStore* store, const char* name, size_t length, uint8_t forms, const char* ext_text,
                        const char* whole_ext) {
    size_t ext_length = forms & ext_not_plain ? std::strlen(ext_text) : 0;
    size_t whole_length = forms & ext_long ? std::strlen(whole_ext) : 0;
    size_t most = length + 1;
    if (forms & name_not_plain) most += order_text_room(length);
    if (forms & ext_not_plain) most += ext_length + 1 + order_text_room(ext_length);
    if (forms & ext_long) most += whole_length + 1;
    if (store->name_room < most) {
        store->name_blocks.emplace_back(new char[name_block_bytes]);
        store->name_room = name_block_bytes;
    }
    char* start = store->name_blocks.back().get() + (name_block_bytes - store->name_room);
    char* out = start;
    std::memcpy(out, name, length);
    out[length] = '\0';
    out += length + 1;
    if (forms & ext_not_plain) {
        std::memcpy(out, ext_text, ext_length + 1);
        out += ext_length + 1;
    }
    if (forms & ext_long) {
        std::memcpy(out, whole_ext, whole_length + 1);
        out += whole_length + 1;
    }
    if (forms & name_not_plain) out += order_text(name, length, out) + 1;
    if (forms & ext_not_plain) out += order_text(ext_text, ext_length, out) + 1;
    store->name_room -= static_cast<size_t>(out - start);
    return start;
}

// What the sort compares of a kept match: its texts, or their order texts.
SortItem sort_item(const Entry& record) {
    SortItem item{record.name, entry_ext(record), record.size};
    const char* order = record.name + record.name_length + 1;
    if (record.forms & ext_not_plain) order += std::strlen(order) + 1;
    if (record.forms & ext_long) order += std::strlen(order) + 1;
    if (record.forms & name_not_plain) {
        item.name = order;
        order += std::strlen(order) + 1;
    }
    if (record.forms & ext_not_plain) item.ext = order;
    return item;
}

// Splits a found name (no directory part) at its last dot: returns the
// length of the name part before it and puts the first three characters
// after it into ext (ext_text_capacity bytes). A name whose only dot is its
// first (.bashrc) has no extension; "." and ".." are no names.
size_t split_found_name(const char* found, char* ext) {
    size_t length = std::strlen(found);
    if (std::strcmp(found, ".") == 0 || std::strcmp(found, "..") == 0) length = 0;
    const char* dot = found + length;
    while (dot != found && dot[-1] != '.') dot--;
    if (dot <= found + 1) {
        std::memcpy(ext, "   ", 4);
        return length;
    }
    size_t ext_length = text_prefix_length(dot, length - static_cast<size_t>(dot - found), 3);
    std::memcpy(ext, dot, ext_length);
    ext[ext_length] = '\0';
    return static_cast<size_t>(dot - 1 - found);
}

// Blanks after an extension of fewer than three characters, to three;
// returns its new length.
size_t fill_with_blanks(char* ext, size_t length, bool plain) {
    size_t chars = plain ? length : 0;
    for (size_t at = 0; at < length && !plain; chars++) at += text_prefix_length(ext + at, length - at, 1);
    for (; chars < 3; chars++) ext[length++] = ' ';
    ext[length] = '\0';
    return length;
}

// The widest of a text and the widest so far, in the columns the text is
// shown in. No character takes more columns than it has bytes (a wide one
// has three or four), so a text no longer than the widest needs no look.
void widen(int* widest, const char* text, size_t length) {
    if (static_cast<int>(length) > *widest)
        *widest = std::max(*widest, static_cast<int>(file_text_columns(text, length)));
}

// The widest texts so far: one look at each match as it comes.
void note_widths(const Entry& entry, FieldWidths* widest) {
    if (!entry_has_extension(entry)) {
        widen(&widest->bare_name, entry.name, entry.name_length);
        return;
    }
    widen(&widest->name, entry.name, entry.name_length);
    // The blanks that fill a short extension to three characters need no room.
    const char* ext = entry_shown_ext(entry);
    size_t length = std::strlen(ext);
    while (ext[length - 1] == ' ') length--;
    widen(&widest->ext, ext, length);
}

}  // namespace

size_t fill_entry(const FindRecord& record, Entry* entry, char* ext_text) {
    size_t name_length = split_found_name(record.name, ext_text);
    size_t ext_length = std::strlen(ext_text);
    bool plain_ext = is_plain_text(ext_text, ext_length);
    // The extension of an entry that takes its colour from the extension
    // table is filled to three characters: so the table and the extension
    // order see it.
    if (takes_extension_colour(record.attributes)) ext_length = fill_with_blanks(ext_text, ext_length, plain_ext);
    entry->forms = is_plain_text(record.name, name_length) ? 0 : name_not_plain;
    if (plain_ext) {
        std::memcpy(entry->ext, ext_text, ext_length + 1);
        ext_text[0] = '\0';
    } else {
        entry->forms |= ext_not_plain;
        entry->ext[0] = '\0';
    }
    entry->name = nullptr;
    entry->size = record.size;
    entry->date = record.date;
    entry->time = record.time;
    entry->name_length = static_cast<uint16_t>(name_length);
    entry->attributes = static_cast<uint8_t>(record.attributes);
    return name_length;
}

void add_match(const FindRecord& record, ListedEntries* entries) {
    Entry fields;
    char ext_text[ext_text_capacity];
    size_t name_length = fill_entry(record, &fields, ext_text);
    if (name_length == 0) return;
    entries->total_bytes += static_cast<float>(record.size);
    entries->allocated_bytes += static_cast<float>(record.allocated);
    // An extension of more than the three characters that sort it is kept
    // whole for the eye.
    const char* whole_ext = record.name[name_length] == '.' ? record.name + name_length + 1 : "";
    size_t whole_length = std::strlen(whole_ext);
    // Three characters take three bytes at least: a shorter one is whole.
    if (whole_length > 3 && text_prefix_length(whole_ext, whole_length, 3) < whole_length) fields.forms |= ext_long;
    fields.name = store_texts(&entries->store, record.name, name_length, fields.forms, ext_text, whole_ext);
    *new_record(&entries->store) = fields;
    entries->count++;
    note_widths(fields, &entries->widest);
}

// Sorts the records; the listed entries are the records in that order.
void end_scan(ListedEntries* entries, int sort_method) {
    const EntryStore& store = entries->store;
    std::vector<uint32_t> order;
    {
        std::vector<SortItem> items(store.record_count);
        for (size_t k = 0; k < store.record_count; k++) items[k] = sort_item(record_at(store, k));
        order = sorted_order(items.data(), items.size(), sort_method);
    }
    entries->listed.resize(order.size());
    for (size_t k = 0; k < order.size(); k++) entries->listed[k] = &record_at(store, order[k]);
}

ListedEntries scan_directory(const std::vector<SearchTerm>& terms, const Config& settings) {
    ListedEntries entries;
    FindRecord record;
    // The search ends with the scan also when an allocation fails in it, so
    // that its threads are joined before the process reports it.
    struct Closer {
        FindRecord* record;
        ~Closer() { find_close(record); }
    } closer{&record};
    if (find_first(terms.data(), terms.size(), settings.search_attributes, &record) == 0) {
        do add_match(record, &entries);
        while (find_next(&record) == 0);
    }
    if (!record.failure.empty()) {
        // What was found before the failure is not the directory's listing.
        entries = ListedEntries{};
        entries.failure = record.failure;
        return entries;
    }
    end_scan(&entries, settings.sort_method);
    return entries;
}
