// Shared by the settings fuzz targets: a scratch directory, whole-file
// reads and writes, and what a save must write and a load give back, told
// independently of the program (the 52 coded values in file order, the
// texts filled to three bytes).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../support/remove_tree.h"
#include "config/settings.h"
#include "fuzz_support.h"

inline std::string& scratch_dir() {
    static std::string path;
    return path;
}

inline void remove_scratch() { remove_tree(scratch_dir()); }

// A private directory, on a memory file system when there is one (every
// save syncs its file), removed with all it holds at the end.
inline const std::string& make_scratch() {
    const char* bases[] = {"/dev/shm", std::getenv("TMPDIR"), "/tmp"};
    for (const char* base : bases) {
        if (base == nullptr || base[0] == 0) continue;
        std::string name = std::string(base) + "/qlst-fuzz-settings-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            scratch_dir() = name;
            std::atexit(remove_scratch);
            return scratch_dir();
        }
    }
    std::abort();
}

inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

inline std::string read_file(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    int c;
    while ((c = std::getc(f)) != EOF) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

inline constexpr int value_count = 52;

// Field k of the 52 coded values, in the order the file stores them.
inline int value_of(const Config& c, int k) {
    const int singles[6] = {c.columns, c.commas, c.clear_screen, c.auto_columns, c.sort_method, c.pause};
    if (k < 6) return singles[k];
    if (k < 9) return k == 6 ? c.min_files_3 : k == 7 ? c.min_files_4 : c.min_files_6;
    const ColourPair pairs[10] = {c.info1_colour,     c.info2_colour,        c.border_colour, c.directory_colour,
                                  c.hidden_colour,    c.default_file_colour, c.date_colour,   c.time_colour,
                                  c.attribute_colour, c.size_colour};
    if (k < 29) {
        const ColourPair& p = pairs[(k - 9) / 2];
        return (k - 9) % 2 == 0 ? p.foreground : p.background;
    }
    if (k == 29) return c.reserved_1;
    if (k == 30) return c.reserved_2;
    if (k < 51) {
        const ColourPair& p = c.ext_colour[(k - 31) / 2];
        return (k - 31) % 2 == 0 ? p.foreground : p.background;
    }
    return c.search_attributes;
}

inline bool is_plain(int k) { return k >= 6 && k <= 8; }

// The stored byte of a value, and the value that byte reads back as.
inline int stored_byte(int k, int value) {
    return (static_cast<int>(static_cast<unsigned>(value) + (is_plain(k) ? 0u : 97u))) & 0xFF;
}
inline int read_back(int k, int value) { return stored_byte(k, value) - (is_plain(k) ? 0 : 97); }

// The bytes a save of c must write: every value in its coding, then each
// text as its characters filled up with zero bytes to three.
inline std::string expected_file(const Config& c) {
    std::string bytes;
    for (int k = 0; k < value_count; k++) bytes.push_back(static_cast<char>(stored_byte(k, value_of(c, k))));
    for (const auto& text : c.ext_name) {
        size_t length = strnlen(text, 4);
        FUZZ_CHECK(length <= 3);
        bytes.append(text, length);
        bytes.append(3 - length, '\0');
    }
    return bytes;
}
