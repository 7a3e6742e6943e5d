// The directory search: one opendir per search, then readdir and fstatat
// (relative to the directory's descriptor) per entry. Entries are matched by
// name first, so a stat is spent only on a match.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/file_time.h"
#include "platform/files.h"
#include "platform/name_match.h"
#include "platform/names.h"
#include "platform/path_at.h"
#include "platform/posix_paths.h"

struct FindState {
    DIR* dir;
    std::string name_pattern;
    uint32_t mask;
    bool match_all;  // the pattern matches every name: no walk needed
    FileTimeCache times;
};

namespace {

constexpr uint32_t filtered_bits = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

// stat following links; a link whose target is missing (or loops) as
// itself. False when the entry is gone.
bool look_at(int dir_fd, const char* name, struct stat* st) {
    if (fstatat(dir_fd, name, st, 0) == 0) return true;
    return fstatat(dir_fd, name, st, AT_SYMLINK_NOFOLLOW) == 0;
}

uint32_t attributes_of(const char* name, const struct stat& st) {
    uint32_t attributes = 0;
    bool regular = S_ISREG(st.st_mode);
    bool directory = S_ISDIR(st.st_mode);
    if (directory) attributes |= ATTR_DIRECTORY;
    if (name[0] == '.') attributes |= ATTR_HIDDEN;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= ATTR_READ_ONLY;
    if (!regular && !directory) attributes |= ATTR_SYSTEM;
    if (regular) attributes |= ATTR_ARCHIVED;
    return attributes;
}

void close_state(FindRecord* record) {
    if (record->state == nullptr) return;
    closedir(record->state->dir);
    delete record->state;
    record->state = nullptr;
}

// The next entry that matches and passes the mask, into the record; closes
// the search when there is none left.
int advance(FindRecord* record) {
    FindState* state = record->state;
    if (state == nullptr) return 1;
    int dir_fd = dirfd(state->dir);
    while (const struct dirent* entry = readdir(state->dir)) {
        const char* name = entry->d_name;
        if (!state->match_all && !name_matches(state->name_pattern.c_str(), name)) continue;
        struct stat st;
        if (!look_at(dir_fd, name, &st)) continue;  // vanished since the read
        uint32_t attributes = attributes_of(name, st);
        if ((attributes & filtered_bits & ~state->mask) != 0) continue;
        record->attributes = attributes;
        record->size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
        pack_file_time_cached(&state->times, static_cast<int64_t>(st.st_mtime), &record->date, &record->time);
        convert_name(name, std::strlen(name), record->name);
        return 0;
    }
    close_state(record);
    return 1;
}

}  // namespace

int find_first(const char* pattern, int attribute_mask, FindRecord* record) {
    close_state(record);
    PosixPattern parts;
    if (!pattern_to_posix(pattern, &parts)) return 1;
    DIR* dir = open_directory_stream(parts.directory.c_str());
    if (dir == nullptr) return 1;
    bool match_all = pattern_matches_everything(parts.name.c_str());
    record->state = new FindState{dir, std::move(parts.name), static_cast<uint32_t>(attribute_mask), match_all, {}};
    return advance(record);
}

int find_next(FindRecord* record) { return advance(record); }

void find_close(FindRecord* record) { close_state(record); }
