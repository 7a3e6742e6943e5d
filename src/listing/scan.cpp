// The directory scan: every match of file_spec becomes an Entry with its
// ready-made texts and colours, appended in discovery order and sorted once
// at the end; the listed count and both byte totals are counted on the way.
// The texts are formatted by hand, as the printf forms would give them, so
// that formatting costs little next to reading the directory.
#include "listing/scan.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/settings.h"
#include "listing/run.h"
#include "platform/files.h"

namespace {

Entry** scan_tail = &main_list;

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

// Splits a found name (no directory part) at its last dot: the name part
// before it, up to three characters after it. "." and ".." are no names.
void split_found_name(const char* found, Entry* entry) {
    size_t length = std::strlen(found);
    if (std::strcmp(found, ".") == 0 || std::strcmp(found, "..") == 0) length = 0;
    const char* dot = found + length;
    while (dot != found && dot[-1] != '.') dot--;
    if (dot == found) {
        entry->name.assign(found, length);
        std::memcpy(entry->ext, "   ", 4);
        return;
    }
    entry->name.assign(found, static_cast<size_t>(dot - 1 - found));
    size_t ext_length = strnlen(dot, 3);
    std::memcpy(entry->ext, dot, ext_length);
    entry->ext[ext_length] = '\0';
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

void make_entry(const FindRecord& record, Entry* entry) {
    split_found_name(record.name, entry);
    if (record.attributes & ATTR_DIRECTORY) {
        entry->name_colour = config.directory_colour;
        entry->size_text_colour = config.directory_colour;
        std::memcpy(entry->size_text, " <DIR>", 7);
    } else {
        if (record.attributes & (ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM)) {
            entry->name_colour = config.hidden_colour;
        } else {
            entry->name_colour = extension_colour(entry->ext);
        }
        entry->size_text_colour = config.size_colour;
        format_size(record.size, entry->size_text);
    }
    make_attribute_text(record.attributes, entry->attr_text);
    make_date_text(record.date, entry->date_text);
    make_time_text(record.time, entry->time_text);
    entry->size = record.size;
    entry->next = nullptr;
}

void begin_scan() {
    entry_count = 0;
    scan_tail = &main_list;
    while (*scan_tail) scan_tail = &(*scan_tail)->next;
}

void add_match(const FindRecord& record) {
    total_bytes += static_cast<float>(record.size);
    allocated_bytes += static_cast<float>(allocated_size(record.size, sector_size));
    auto entry = std::make_unique<Entry>();
    make_entry(record, entry.get());
    if (entry->name.empty()) return;
    *scan_tail = entry.release();
    scan_tail = &(*scan_tail)->next;
    entry_count++;
}

void end_scan() {
    sort_chain(&main_list, config.sort_method);
    scan_tail = &main_list;
}

void scan_directory() {
    begin_scan();
    FindRecord record;
    if (find_first(file_spec.c_str(), config.search_attributes, &record) == 0) {
        do add_match(record);
        while (find_next(&record) == 0);
    }
    end_scan();
}
