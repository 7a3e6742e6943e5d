// The directory scan: every match of file_spec is kept as an entry record
// in discovery order, the records are sorted once at the end, and the
// listing reads them in that order where they are; the listed count and
// both byte totals are counted on the way. The records and their name
// parts are kept in blocks that never move: the scan grows without
// copying, and holds no more than the matches need.
#include "listing/scan.h"

#include <cstring>
#include <memory>
#include <vector>

#include "config/settings.h"
#include "listing/entry_texts.h"
#include "listing/state.h"
#include "platform/files/files.h"
#include "platform/text/ascii.h"

namespace {

constexpr size_t records_per_block = 4096;
constexpr size_t name_block_bytes = 65536;

// The kept matches (the name in a name block), and the name parts, each
// followed by a zero; they are the listed entries until the next scan.
std::vector<std::unique_ptr<Entry[]>> record_blocks;
size_t record_count = 0;
std::vector<std::unique_ptr<char[]>> name_blocks;
size_t name_room = 0;  // bytes left in the last name block

Entry* new_record() {
    if (record_count % records_per_block == 0) {
        record_blocks.emplace_back(new Entry[records_per_block]);  // left uninitialised until filled
    }
    return &record_blocks.back()[record_count++ % records_per_block];
}

const Entry& record_at(size_t index) { return record_blocks[index / records_per_block][index % records_per_block]; }

const char* store_name(const char* name, size_t length) {
    if (name_room < length + 1) {
        name_blocks.emplace_back(new char[name_block_bytes]);
        name_room = name_block_bytes;
    }
    char* copy = name_blocks.back().get() + (name_block_bytes - name_room);
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    name_room -= length + 1;
    return copy;
}

void release_records() {
    std::vector<std::unique_ptr<Entry[]>>().swap(record_blocks);
    std::vector<std::unique_ptr<char[]>>().swap(name_blocks);
    record_count = 0;
    name_room = 0;
}

// Splits a found name (no directory part) at its last dot: returns the
// length of the name part before it and puts up to three characters after
// it into ext. "." and ".." are no names.
size_t split_found_name(const char* found, char* ext) {
    size_t length = std::strlen(found);
    if (std::strcmp(found, ".") == 0 || std::strcmp(found, "..") == 0) length = 0;
    const char* dot = found + length;
    while (dot != found && dot[-1] != '.') dot--;
    if (dot == found) {
        std::memcpy(ext, "   ", 4);
        return length;
    }
    size_t ext_length = strnlen(dot, 3);
    std::memcpy(ext, dot, ext_length);
    ext[ext_length] = '\0';
    return static_cast<size_t>(dot - 1 - found);
}

bool same_extension(const char* ext, const char* table_text) {
    for (size_t k = 0; k < 4; k++) {
        if (ascii_upper(ext[k]) != ascii_upper(table_text[k])) return false;
        if (ext[k] == '\0') return true;
    }
    return true;
}

}  // namespace

ColourPair extension_colour(char* ext) {
    size_t length = strnlen(ext, 3);
    for (; length < 3; length++) ext[length] = ' ';
    ext[3] = '\0';
    for (int k = 0; k < 10; k++) {
        if (same_extension(ext, config.ext_name[k])) return config.ext_colour[k];
    }
    return config.default_file_colour;
}

uint64_t allocated_size(int64_t size, int32_t sector) {
    if (size <= 0) return 0;
    uint64_t bytes = static_cast<uint64_t>(size);
    if (sector <= 0) return bytes;
    uint64_t unit = static_cast<uint64_t>(sector);
    return bytes % unit == 0 ? bytes : (bytes / unit + 1) * unit;
}

size_t fill_entry(const FindRecord& record, Entry* entry) {
    size_t name_length = split_found_name(record.name, entry->ext);
    if (takes_extension_colour(record.attributes)) extension_colour(entry->ext);
    entry->name = nullptr;
    entry->size = record.size;
    entry->date = record.date;
    entry->time = record.time;
    entry->name_length = static_cast<uint16_t>(name_length);
    entry->attributes = static_cast<uint8_t>(record.attributes);
    return name_length;
}

void begin_scan() {
    entry_count = 0;
    listed_entries.clear();
    release_records();
}

void add_match(const FindRecord& record) {
    total_bytes += static_cast<float>(record.size);
    allocated_bytes += static_cast<float>(allocated_size(record.size, sector_size));
    Entry fields;
    size_t name_length = fill_entry(record, &fields);
    if (name_length == 0) return;
    fields.name = store_name(record.name, name_length);
    *new_record() = fields;
    entry_count++;
}

// Sorts the records; the listed entries are the records in that order.
void end_scan() {
    std::vector<uint32_t> order;
    {
        std::vector<SortItem> items(record_count);
        for (size_t k = 0; k < record_count; k++) {
            const Entry& record = record_at(k);
            items[k] = {record.name, record.ext, record.size};
        }
        order = sorted_order(items.data(), items.size(), config.sort_method);
    }
    listed_entries.resize(order.size());
    for (size_t k = 0; k < order.size(); k++) listed_entries[k] = &record_at(order[k]);
}

void scan_directory() {
    begin_scan();
    FindRecord record;
    // The search ends with the scan also when an allocation fails in it, so
    // that its threads are joined before the process reports it.
    struct Closer {
        FindRecord* record;
        ~Closer() { find_close(record); }
    } closer{&record};
    if (find_first(file_spec.c_str(), config.search_attributes, &record) == 0) {
        do add_match(record);
        while (find_next(&record) == 0);
    }
    end_scan();
}
