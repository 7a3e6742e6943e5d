// The directory search: one opendir per search; the names are read in
// order and matched first, so only a match is looked at; the matches'
// metadata comes from the stat pool (fstatat relative to the directory's
// descriptor, on as many threads as pay) and is handed back in the order
// read, so the results are those of one thread.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/file_time.h"
#include "platform/files.h"
#include "platform/name_match.h"
#include "platform/names.h"
#include "platform/posix_paths.h"
#include "platform/stat_pool.h"

struct FindState {
    DIR* dir;
    std::string name_pattern;
    uint32_t mask;
    bool match_all;  // the pattern matches every name: no walk needed
    FileTimeCache times;
    StatPool* pool;
    bool read_all;  // the directory has no more names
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

// Reads matching names into the pool while it has room, up to the end of
// the directory.
void read_names(FindState* state) {
    while (stat_pool_has_room(state->pool)) {
        const struct dirent* entry = readdir(state->dir);
        if (entry == nullptr) {
            state->read_all = true;
            stat_pool_end(state->pool);
            return;
        }
        const char* name = entry->d_name;
        if (!state->match_all && !name_matches(state->name_pattern.c_str(), name)) continue;
        stat_pool_add(state->pool, name, std::strlen(name));
    }
}

// The next match read and looked at, in the directory's order; null after
// the last. The pool is kept full, so its threads always have names ahead.
const LookedAt* next_looked_at(FindState* state) {
    for (;;) {
        if (!state->read_all) read_names(state);
        if (const LookedAt* entry = stat_pool_next(state->pool)) return entry;
        if (state->read_all) return nullptr;
    }
}

// The next entry that matches and passes the mask, into the record; closes
// the search when there is none left.
int advance(FindRecord* record) {
    FindState* state = record->state;
    if (state == nullptr) return 1;
    while (const LookedAt* entry = next_looked_at(state)) {
        if (!entry->found) continue;  // vanished since the read
        const char* name = entry->name;
        uint32_t attributes = attributes_of(name, static_cast<mode_t>(entry->mode));
        if ((attributes & filtered_bits & ~state->mask) != 0) continue;
        record->attributes = attributes;
        record->size = S_ISREG(entry->mode) ? entry->size : 0;
        pack_file_time_cached(&state->times, entry->mtime, &record->date, &record->time);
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
    DIR* dir = opendir(parts.directory.c_str());
    if (dir == nullptr) return 1;
    bool match_all = pattern_matches_everything(parts.name.c_str());
    auto* state =
        new FindState{dir, std::move(parts.name), static_cast<uint32_t>(attribute_mask), match_all, {}, nullptr, false};
    state->pool = stat_pool_open(dirfd(dir), {find_threads.threads, find_threads.threshold, find_threads.first_names});
    record->state = state;
    return advance(record);
}

int find_next(FindRecord* record) { return advance(record); }

void find_close(FindRecord* record) { close_state(record); }

void find_set_threads(const FindThreads& threads) { find_threads = threads; }
