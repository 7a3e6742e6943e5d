// Any bytes as the settings file: load, save, load again. The second load
// gives back every field of the first by the coding rules, and the saved
// file holds exactly the bytes those rules call for.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "config/settings.h"
#include "fuzz_support.h"

namespace {

std::string scratch_dir;
std::string file_path;

void remove_scratch() {
    unlink(file_path.c_str());
    rmdir(scratch_dir.c_str());
}

// A private directory, on a memory file system when there is one: every
// save syncs its file.
void make_scratch() {
    const char* bases[] = {"/dev/shm", std::getenv("TMPDIR"), "/tmp"};
    for (const char* base : bases) {
        if (base == nullptr || base[0] == 0) continue;
        std::string name = std::string(base) + "/qlst-fuzz-settings-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            scratch_dir = name;
            file_path = name + "/qlst.cfg";
            std::atexit(remove_scratch);
            return;
        }
    }
    std::abort();
}

void write_file(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(file_path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

std::string read_file() {
    std::string bytes;
    FILE* f = std::fopen(file_path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    int c;
    while ((c = std::getc(f)) != EOF) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

constexpr int value_count = 52;

// Field k of the 52 coded values, in the order the file stores them.
int value_of(const Config& c, int k) {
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

bool is_plain(int k) { return k >= 6 && k <= 8; }

// The stored byte of a value, and the value that byte reads back as.
int stored_byte(int k, int value) {
    return (static_cast<int>(static_cast<unsigned>(value) + (is_plain(k) ? 0u : 97u))) & 0xFF;
}
int read_back(int k, int value) { return stored_byte(k, value) - (is_plain(k) ? 0 : 97); }

Config load_fresh() {
    config = Config{};  // as at process start
    FUZZ_CHECK(load_settings_from(file_path) == 0);
    FUZZ_CHECK(config.config_path == file_path);
    return config;
}

// The bytes a save of c must write: every value in its coding, then each
// text as its characters filled up with zero bytes to three.
std::string expected_file(const Config& c) {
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    make_scratch();
    fuzz_console_in_memory();
    fuzz_catch_process_end();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_file(data, size);
    Config first = load_fresh();

    // The first load decodes each value byte, a missing one as -1.
    for (int k = 0; k < value_count; k++) {
        int byte = k < static_cast<int>(size) ? data[k] : -1;
        FUZZ_CHECK(value_of(first, k) == (is_plain(k) ? byte : byte - 97));
    }
    // Each text takes up to three bytes and ends at a zero byte.
    for (int i = 0; i < 10; i++) {
        size_t at = 52 + 3 * static_cast<size_t>(i);
        std::string bytes;
        for (size_t k = at; k < at + 3 && k < size && data[k] != 0; k++) bytes.push_back(static_cast<char>(data[k]));
        FUZZ_CHECK(first.ext_name[i][3] == 0);
        FUZZ_CHECK(bytes == first.ext_name[i]);
    }

    try {
        save_settings();
    } catch (const ProcessEnd& end) {
        std::fprintf(stderr, "save failed with status %d: %s\n", end.status, console_output_bytes().c_str());
        std::abort();
    }
    std::string saved = read_file();
    FUZZ_CHECK(saved.size() == static_cast<size_t>(settings_file_size));
    FUZZ_CHECK(saved == expected_file(first));

    Config second = load_fresh();
    for (int k = 0; k < value_count; k++) FUZZ_CHECK(value_of(second, k) == read_back(k, value_of(first, k)));
    for (int i = 0; i < 10; i++) FUZZ_CHECK(std::strcmp(second.ext_name[i], first.ext_name[i]) == 0);

    // A second round changes nothing more.
    save_settings();
    FUZZ_CHECK(read_file() == saved);
    return 0;
}
