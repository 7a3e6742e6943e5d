// The directory search: one opendir per search; the names are read in
// order and matched first, so only a match is looked at; the matches'
// metadata comes from the stat pool (fstatat relative to the directory's
// descriptor, on as many threads as pay), which reads the names through
// this search and hands them back in the order read, so the results are
// those of one thread.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/posix_paths.h"
#include "platform/files/stat_pool.h"
#include "platform/files/test_seam.h"

struct FindState {
    DIR* dir;
    std::string name_pattern;
    uint32_t mask;
    bool match_all;  // the pattern matches every name: no walk needed
    FileTimeCache times;
    StatPool* pool;
};

namespace {

FindThreads find_threads;  // the test seam's setting

constexpr uint32_t filtered_bits = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

uint32_t attributes_of(const char* name, mode_t mode) {
    uint32_t attributes = 0;
    bool regular = S_ISREG(mode);
    bool directory = S_ISDIR(mode);
    if (directory) attributes |= ATTR_DIRECTORY;
    if (name[0] == '.') attributes |= ATTR_HIDDEN;
    if ((mode & S_IWUSR) == 0) attributes |= ATTR_READ_ONLY;
    if (!regular && !directory) attributes |= ATTR_SYSTEM;
    if (regular) attributes |= ATTR_ARCHIVED;
    return attributes;
}

void close_state(FindRecord* record) {
    if (record->state == nullptr) return;
    stat_pool_close(record->state->pool);
    closedir(record->state->dir);
    delete record->state;
    record->state = nullptr;
}

// The next name that the pattern matches: the pool's name source, called
// on one thread at a time.
const char* next_match(void* context, size_t* length) {
    auto* state = static_cast<FindState*>(context);
    while (const struct dirent* entry = readdir(state->dir)) {
        const char* name = entry->d_name;
        if (!state->match_all && !name_matches(state->name_pattern.c_str(), name)) continue;
        *length = std::strlen(name);
        return name;
    }
    return nullptr;
}

// The next entry that matches and passes the mask, into the record; closes
// the search when there is none left.
int advance(FindRecord* record) {
    FindState* state = record->state;
    if (state == nullptr) return 1;
    while (const EntryStat* entry = stat_pool_next(state->pool)) {
        if (!entry->found) continue;  // vanished since the read
        const char* name = entry->name;
        uint32_t attributes = attributes_of(name, static_cast<mode_t>(entry->mode));
        if ((attributes & filtered_bits & ~state->mask) != 0) continue;
        record->attributes = attributes;
        record->size = S_ISREG(entry->mode) ? entry->size : 0;
        pack_file_time_cached(&state->times, entry->mtime, &record->date, &record->time);
        size_t length = strnlen(name, sizeof record->name - 1);
        std::memcpy(record->name, name, length);
        record->name[length] = '\0';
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
    auto* state =
        new FindState{dir, std::move(parts.name), static_cast<uint32_t>(attribute_mask), match_all, {}, nullptr};
    state->pool = stat_pool_open(
        dirfd(dir), next_match, state,
        {find_threads.threads, find_threads.threshold, find_threads.first_names, find_threads.startable});
    record->state = state;
    return advance(record);
}

int find_next(FindRecord* record) { return advance(record); }

void find_close(FindRecord* record) { close_state(record); }

void find_set_threads(const FindThreads& threads) { find_threads = threads; }
