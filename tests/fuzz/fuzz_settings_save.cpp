// The settings save under a failure at each of its stages, in four places:
// a plain file, a link to a file in another folder, a link to a file not
// yet there, and a file below a path longer than is handed to the system
// at once. The first byte chooses the stage and the place, the rest is the
// old file. A failed save ends as "ERROR writing file" does and leaves the
// old file (or its absence) and no new file; one that goes
// through writes exactly the bytes the coding calls for, keeps the link a
// link and the old file's mode, and loads back to the settings saved.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "fuzz_support.h"
#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/test_seam.h"
#include "settings_fuzz.h"

namespace {

struct Place {
    const char* name;
    std::string settings;  // the path loaded and saved
    std::string target;    // the file that holds the bytes
    const char* link;      // what the settings path links to, or null
};

std::vector<Place> places;
std::string folder, real, deep;  // the folders that a place uses

const SettingsFailure stages[] = {SettingsFailure::none, SettingsFailure::write, SettingsFailure::sync,
                                  SettingsFailure::close, SettingsFailure::rename};

std::vector<std::string> names_in(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void empty(const std::string& directory) {
    for (const auto& name : names_in(directory)) FUZZ_CHECK(unlink((directory + "/" + name).c_str()) == 0);
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Each folder holds the settings name (when it is a link or the file is
// there) and the target (when it is there), nothing else.
void check_folders(const Place& place, bool target_there) {
    for (const std::string* directory : {&folder, &real, &deep}) {
        std::vector<std::string> expected;
        if ((place.link || target_there) && parent_part(place.settings) == *directory)
            expected.push_back(last_part(place.settings));
        if (target_there && place.target != place.settings && parent_part(place.target) == *directory)
            expected.push_back(last_part(place.target));
        std::sort(expected.begin(), expected.end());
        FUZZ_CHECK(names_in(*directory) == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& scratch = make_scratch();
    folder = scratch + "/folder";
    real = scratch + "/real";
    for (const std::string* d : {&folder, &real}) FUZZ_CHECK(mkdir(d->c_str(), 0755) == 0);
    for (deep = scratch; deep.size() <= path_at_limit + 100;) {
        deep += "/" + std::string(100, 'd');
        FUZZ_CHECK(mkdir(deep.c_str(), 0755) == 0);
    }
    places = {
        {"file", folder + "/qlst.cfg", folder + "/qlst.cfg", nullptr},
        {"link", folder + "/qlst.cfg", real + "/qlst.cfg", "../real/qlst.cfg"},
        {"dangling link", folder + "/qlst.cfg", real + "/made.cfg", "../real/made.cfg"},
        {"deep", deep + "/qlst.cfg", deep + "/qlst.cfg", nullptr},
    };
    fuzz_console_in_memory();
    fuzz_catch_process_end();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SettingsFailure stage = stages[data[0] % 5];
    const Place& place = places[(data[0] / 5) % places.size()];
    bool old_there = place.link == nullptr || std::strcmp(place.link, "../real/qlst.cfg") == 0;
    for (const std::string* d : {&folder, &real, &deep}) empty(*d);
    std::string old(reinterpret_cast<const char*>(data + 1), size - 1);
    if (old_there) {
        write_file(place.target, data + 1, size - 1);
        FUZZ_CHECK(chmod(place.target.c_str(), 0640) == 0);
    }
    if (place.link) FUZZ_CHECK(symlink(place.link, place.settings.c_str()) == 0);

    LoadedSettings loaded = load_settings_from(place.settings);
    FUZZ_CHECK(loaded.found() == old_there);
    // With no file there, a save of the defaults to that place, as a save
    // to the user's own file that is a link.
    Config saved = old_there ? loaded.values : default_settings();
    loaded.path = place.settings;
    saved.columns += 1;  // so that a save that went through changes the file

    settings_fail_next(stage);
    SavedSettings result = save_settings(saved, loaded);
    bool failed = result.end != RunEnd::done;
    FUZZ_CHECK(!failed || result.end == RunEnd::settings_not_written);
    FUZZ_CHECK(failed == (stage != SettingsFailure::none));
    if (place.link) {
        char link[64] = {};
        FUZZ_CHECK(readlink(place.settings.c_str(), link, sizeof link - 1) > 0);
        FUZZ_CHECK(std::strcmp(link, place.link) == 0);
    }
    if (failed) {
        FUZZ_CHECK(exists(place.target) == old_there);
        if (old_there) FUZZ_CHECK(read_file(place.target) == old);
        check_folders(place, old_there);
        return 0;
    }
    FUZZ_CHECK(read_file(place.target) == expected_file(saved));
    struct stat st;
    FUZZ_CHECK(stat(place.target.c_str(), &st) == 0);
    if (old_there) FUZZ_CHECK((st.st_mode & 07777) == 0640);
    check_folders(place, true);
    const Config back = load_settings_from(place.settings).values;
    for (int k = 0; k < value_count; k++) FUZZ_CHECK(value_of(back, k) == read_back(k, value_of(saved, k)));
    for (int i = 0; i < 10; i++) FUZZ_CHECK(std::strcmp(back.ext_name[i], saved.ext_name[i]) == 0);
    return 0;
}
