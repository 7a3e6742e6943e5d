// Any bytes as the settings file: load, save, load again. The second load
// gives back every field of the first by the coding rules, and the saved
// file holds exactly the bytes those rules call for.
#include <cstdint>
#include <cstring>
#include <string>

#include "config/settings.h"
#include "fuzz_support.h"
#include "settings_fuzz.h"

namespace {

std::string file_path;

LoadedSettings load_fresh() {
    LoadedSettings loaded = load_settings_from(file_path);
    FUZZ_CHECK(loaded.found() && loaded.path == file_path);
    return loaded;
}

void save(const LoadedSettings& loaded) {
    SavedSettings saved = save_settings(loaded.values, loaded);
    if (saved.end == RunEnd::done) return;
    std::fprintf(stderr, "save of %s failed: %s\n", saved.path.c_str(), run_end_message(saved.end));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file_path = make_scratch() + "/qlst.cfg";
    fuzz_console_in_memory();
    fuzz_catch_process_end();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_file(file_path, data, size);
    LoadedSettings loaded = load_fresh();
    const Config first = loaded.values;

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

    save(loaded);
    std::string saved = read_file(file_path);
    FUZZ_CHECK(saved.size() == static_cast<size_t>(settings_file_size));
    FUZZ_CHECK(saved == expected_file(first));

    LoadedSettings again = load_fresh();
    const Config& second = again.values;
    for (int k = 0; k < value_count; k++) FUZZ_CHECK(value_of(second, k) == read_back(k, value_of(first, k)));
    for (int i = 0; i < 10; i++) FUZZ_CHECK(std::strcmp(second.ext_name[i], first.ext_name[i]) == 0);

    // A second round changes nothing more.
    save(again);
    FUZZ_CHECK(read_file(file_path) == saved);
    return 0;
}
