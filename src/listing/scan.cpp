// The directory scan: every match of file_spec is kept in a compact record
// in discovery order, the records are sorted once at the end and become the
// chain's entries with their ready-made texts and colours in that order; the
// listed count and both byte totals are counted on the way.
// The texts are formatted by hand, as the printf forms would give them, so
// that formatting costs little next to reading the directory.
#include "listing/scan.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "config/settings.h"
#include "listing/run.h"
#include "platform/files.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void two_digits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// Decimal digits of value, right-aligned in width with blanks in front;
// returns the characters written.
size_t right_aligned(char* out, uint64_t value, size_t width) {
    char digits[24];
    size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    size_t length = 0;
    for (; length + n < width; length++) out[length] = ' ';
    while (n > 0) out[length++] = digits[--n];
    return length;
}

// A match as the scan keeps it until the sort: the fields of the match,
// its name part (in the name store) and its extension text and colour.
struct Match {
    int64_t size;
    uint32_t attributes;
    uint16_t date;
    uint16_t time;
    size_t name_offset;
    uint32_t name_length;
    char ext[4];
    ColourPair name_colour;
};

// The matches of the scan in discovery order, and their name parts, each
// followed by a zero; both are emptied once the nodes are made.
std::vector<Match> matches;
std::vector<char> name_store;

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

// The name colour by the attributes; an ordinary file's extension text is
// filled with blanks by the lookup of its colour.
ColourPair name_colour_of(uint32_t attributes, char* ext) {
    if (attributes & ATTR_DIRECTORY) return config.directory_colour;
    if (attributes & (ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM)) return config.hidden_colour;
    return extension_colour(ext);
}

void make_attribute_text(uint32_t attributes, char* out) {
    out[0] = attributes & ATTR_ARCHIVED ? 'A' : ' ';
    out[1] = attributes & ATTR_HIDDEN ? 'H' : ' ';
    out[2] = attributes & ATTR_READ_ONLY ? 'R' : ' ';
    out[3] = attributes & ATTR_SYSTEM ? 'S' : ' ';
    out[4] = '\0';
}

// Month-day-year of the packed date; the year as its last two digits.
void make_date_text(uint16_t date, char* out) {
    two_digits(out, (date >> 5) & 0x0F);
    out[2] = '-';
    two_digits(out + 3, date & 0x1F);
    out[5] = '-';
    two_digits(out + 6, ((date >> 9) + 1980u) % 100);
    out[8] = '\0';
}

void make_time_text(uint16_t time, char* out) {
    two_digits(out, time >> 11);
    out[2] = ':';
    two_digits(out + 3, (time >> 5) & 0x3F);
    out[5] = '\0';
}

bool same_extension(const char* ext, const char* table_text) {
    for (size_t k = 0; k < 4; k++) {
        if (upper(ext[k]) != upper(table_text[k])) return false;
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

void format_size(int64_t size, char* out) {
    if (size < 0) {
        std::snprintf(out, 24, "%6" PRId64, size);
        return;
    }
    if (size <= 999998) {
        out[right_aligned(out, static_cast<uint64_t>(size), 6)] = '\0';
        return;
    }
    // Hundredths of size / 1048576.0, rounded as printf rounds the double:
    // to nearest, an exact half to even. The division by 2^20 is exact, so
    // only the conversion of the size to double (above 2^53) rounds.
    uint64_t bytes = static_cast<uint64_t>(static_cast<double>(size));
    uint64_t scaled_low = (bytes & 0xFFFFF) * 100;
    uint64_t hundredths = (bytes >> 20) * 100 + (scaled_low >> 20);
    uint64_t remainder = scaled_low & 0xFFFFF;
    if (remainder > 0x80000 || (remainder == 0x80000 && (hundredths & 1))) hundredths++;
    size_t n = right_aligned(out, hundredths / 100, 2);
    out[n++] = '.';
    two_digits(out + n, static_cast<unsigned>(hundredths % 100));
    n += 2;
    out[n++] = 'M';
    out[n] = '\0';
}

uint64_t allocated_size(int64_t size, int32_t sector) {
    if (size <= 0) return 0;
    uint64_t bytes = static_cast<uint64_t>(size);
    if (sector <= 0) return bytes;
    uint64_t unit = static_cast<uint64_t>(sector);
    return bytes % unit == 0 ? bytes : (bytes / unit + 1) * unit;
}

namespace {

void fill_entry(Entry* entry, const char* name, size_t name_length, const char* ext, ColourPair name_colour,
                uint32_t attributes, int64_t size, uint16_t date, uint16_t time) {
    entry->name.assign(name, name_length);
    std::memcpy(entry->ext, ext, 4);
    entry->name_colour = name_colour;
    if (attributes & ATTR_DIRECTORY) {
        entry->size_text_colour = config.directory_colour;
        std::memcpy(entry->size_text, " <DIR>", 7);
    } else {
        entry->size_text_colour = config.size_colour;
        format_size(size, entry->size_text);
    }
    make_attribute_text(attributes, entry->attr_text);
    make_date_text(date, entry->date_text);
    make_time_text(time, entry->time_text);
    entry->size = size;
    entry->next = nullptr;
}

void release_matches() {
    std::vector<Match>().swap(matches);
    std::vector<char>().swap(name_store);
}

}  // namespace

void make_entry(const FindRecord& record, Entry* entry) {
    char ext[4];
    size_t name_length = split_found_name(record.name, ext);
    ColourPair colour = name_colour_of(record.attributes, ext);
    fill_entry(entry, record.name, name_length, ext, colour, record.attributes, record.size, record.date, record.time);
}

void begin_scan() {
    entry_count = 0;
    release_matches();
}

void add_match(const FindRecord& record) {
    total_bytes += static_cast<float>(record.size);
    allocated_bytes += static_cast<float>(allocated_size(record.size, sector_size));
    Match match;
    size_t name_length = split_found_name(record.name, match.ext);
    if (name_length == 0) return;
    match.name_colour = name_colour_of(record.attributes, match.ext);
    match.size = record.size;
    match.attributes = record.attributes;
    match.date = record.date;
    match.time = record.time;
    match.name_offset = name_store.size();
    match.name_length = static_cast<uint32_t>(name_length);
    name_store.insert(name_store.end(), record.name, record.name + name_length);
    name_store.push_back('\0');
    matches.push_back(match);
    entry_count++;
}

// Sorts the matches, then makes their nodes in the sorted order, so that
// the chain runs through memory in order for the layout, the renderers and
// the frees.
void end_scan() {
    std::vector<uint32_t> order;
    {
        std::vector<SortItem> items(matches.size());
        for (size_t k = 0; k < matches.size(); k++) {
            items[k] = {name_store.data() + matches[k].name_offset, matches[k].ext, matches[k].size};
        }
        order = sorted_order(items.data(), items.size(), config.sort_method);
    }
    Entry** tail = &main_list;
    while (*tail) tail = &(*tail)->next;
    // The matches are read in sorted order, so fetch them early: a match
    // far ahead, and the name of one nearer, whose match came in by then
    // (reading a match just fetched would wait for it).
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < order.size(); k++) {
        if (k + 2 * ahead < order.size()) __builtin_prefetch(&matches[order[k + 2 * ahead]]);
        if (k + ahead < order.size()) __builtin_prefetch(name_store.data() + matches[order[k + ahead]].name_offset);
        const Match& m = matches[order[k]];
        auto node = std::make_unique<Entry>();
        fill_entry(node.get(), name_store.data() + m.name_offset, m.name_length, m.ext, m.name_colour, m.attributes,
                   m.size, m.date, m.time);
        *tail = node.release();
        tail = &(*tail)->next;
    }
    release_matches();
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
