// The directory search: one opendir per search; the names are read in
// order and tested against the search's set of names and patterns first,
// so only a match is looked at (a search of existing entries' names alone
// reads no directory: the names are looked at where they are, which a
// folder that may be searched but not read allows); the matches' metadata comes from the stat
// pool (fstatat relative to the directory's descriptor, on as many threads
// as pay), which reads the names through this search and hands them back
// in the order read, so the results are those of one thread. What keeps
// the directory from being read (its opening, a read of its names, a look
// at an entry) is the search's failure, told by the system's reason.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/files/name_set.h"
#include "platform/files/path_at.h"
#include "platform/files/posix_paths.h"
#include "platform/files/stat_pool.h"
#include "platform/files/test_seam.h"

struct FindState {
    DIR* dir;    // the directory read, or null for a search of names alone
    int dir_fd;  // the directory's descriptor (opened only to be searched without dir)
    NameSet names;
    // A search of existing entries' names alone: the names, and the next.
    std::vector<std::string> named;
    size_t next_named;
    bool match_all;  // a pattern matches every name: no test needed
    uint32_t mask;
    FileTimeCache times;
    StatPool* pool;
    // The name source's own (whichever thread reads the names): a name's
    // folded form, and the error of a read of the directory that failed,
    // which the caller's thread reads once the pool has handed back the
    // last entry.
    std::string folded;
    int read_error;
};

namespace {

FindThreads find_threads;  // the test seam's setting

constexpr uint32_t filtered_bits = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

uint32_t attributes_of(const EntryStat& entry) {
    mode_t mode = static_cast<mode_t>(entry.mode);
    uint32_t attributes = 0;
    bool regular = S_ISREG(mode);
    bool directory = S_ISDIR(mode);
    if (directory) attributes |= ATTR_DIRECTORY;
    if (entry.name[0] == '.') attributes |= ATTR_HIDDEN;
    if ((mode & S_IWUSR) == 0) attributes |= ATTR_READ_ONLY;
    if (!regular && !directory) attributes |= ATTR_SYSTEM;
    if (regular) attributes |= ATTR_ARCHIVED;
    if (entry.link) attributes |= ATTR_LINK;
    return attributes;
}

// st_blocks x 512, as du counts; a count no file system gives stays the
// largest figure rather than wrapping.
uint64_t allocated_bytes(int64_t blocks) {
    if (blocks <= 0) return 0;
    uint64_t units = static_cast<uint64_t>(blocks);
    return units > UINT64_MAX / 512 ? UINT64_MAX : units * 512;
}

void close_state(FindRecord* record) {
    if (record->state == nullptr) return;
    if (record->state->pool != nullptr) stat_pool_close(record->state->pool);
    if (record->state->dir != nullptr) {
        closedir(record->state->dir);
    } else {
        close(record->state->dir_fd);
    }
    delete record->state;
    record->state = nullptr;
}

// The search ends without a match: failed, for the error given.
int fail(FindRecord* record, int error) {
    close_state(record);
    record->failure = std::strerror(error);
    return 1;
}

NameType type_of(const struct dirent* entry) {
#if defined(DT_UNKNOWN) && defined(DT_LNK)
    if (entry->d_type == DT_LNK) return NameType::link;
    if (entry->d_type != DT_UNKNOWN) return NameType::other;
#endif
    (void)entry;
    return NameType::unknown;
}

// The next name that the search looks for: the pool's name source, called
// on one thread at a time.
const char* next_match(void* context, size_t* length, NameType* type) {
    auto* state = static_cast<FindState*>(context);
    if (state->dir == nullptr) {
        if (state->next_named == state->named.size()) return nullptr;
        const char* name = state->named[state->next_named].c_str();
        *length = state->named[state->next_named++].size();
        *type = NameType::unknown;
        return name;
    }
    for (;;) {
        errno = 0;
        const struct dirent* entry = readdir(state->dir);
        if (entry == nullptr) {
            state->read_error = errno;
            return nullptr;
        }
        const char* name = entry->d_name;
        size_t name_length = std::strlen(name);
        if (!state->match_all && !name_set_matches(state->names, name, name_length, &state->folded)) continue;
        *length = name_length;
        *type = type_of(entry);
        return name;
    }
}

// The next entry that matches and passes the mask, into the record; closes
// the search when there is none left.
int advance(FindRecord* record) {
    FindState* state = record->state;
    if (state == nullptr) return 1;
    while (const EntryStat* entry = stat_pool_next(state->pool)) {
        if (entry->error == ENOENT) continue;  // vanished since the read
        if (entry->error != 0) return fail(record, entry->error);
        uint32_t attributes = attributes_of(*entry);
        if ((attributes & filtered_bits & ~state->mask) != 0) continue;
        record->attributes = attributes;
        record->size = S_ISREG(entry->mode) ? entry->size : 0;
        record->allocated = S_ISDIR(entry->mode) ? 0 : allocated_bytes(entry->blocks);
        pack_file_time_cached(&state->times, entry->mtime, &record->date, &record->time);
        size_t length = strnlen(entry->name, sizeof record->name - 1);
        std::memcpy(record->name, entry->name, length);
        record->name[length] = '\0';
        return 0;
    }
    if (state->read_error != 0) return fail(record, state->read_error);
    close_state(record);
    return 1;
}

// A pattern's name pattern (the other terms of a search lie in its first
// one's directory).
std::string_view last_component(const std::string& pattern) {
    return std::string_view(pattern).substr(name_start(pattern));
}

// A directory removed while it is open (the current one, say) still reads,
// as empty: it has no links left.
bool removed(int dir_fd) {
    struct stat st;
    return fstat(dir_fd, &st) == 0 && st.st_nlink == 0;
}

bool names_alone(const SearchTerm* terms, size_t count) {
    for (size_t k = 0; k < count; k++) {
        if (!terms[k].is_name) return false;
    }
    return true;
}

// The directory of a search: read whole, or only searched for a search of
// names alone; -1 with errno when it cannot be opened.
int open_search_directory(const std::string& path, bool read, DIR** dir) {
    *dir = nullptr;
    if (read) {
        *dir = open_directory_stream(path.c_str());
        return *dir != nullptr ? dirfd(*dir) : -1;
    }
    PathAt at{path};
    if (!shorten(&at)) return -1;
    return open_for_search(at.dir_fd, at.name.c_str());
}

}  // namespace

int find_first(const SearchTerm* terms, size_t count, int attribute_mask, FindRecord* record) {
    close_state(record);
    record->failure.clear();
    PosixPattern parts;
    if (count == 0 || !pattern_to_posix(terms[0].pattern.c_str(), &parts)) return fail(record, ENODEV);
    bool by_name = names_alone(terms, count);
    DIR* dir;
    int dir_fd = open_search_directory(parts.directory, !by_name, &dir);
    if (dir_fd < 0) return fail(record, errno);
    auto* state =
        new FindState{dir, dir_fd, {}, {}, 0, false, static_cast<uint32_t>(attribute_mask), {}, nullptr, {}, 0};
    record->state = state;
    if (removed(dir_fd)) return fail(record, ENOENT);
    if (by_name) {
        state->named.emplace_back(parts.name);
        for (size_t k = 1; k < count; k++) state->named.emplace_back(last_component(terms[k].pattern));
    } else {
        name_set_add(&state->names, parts.name, terms[0].is_name);
        for (size_t k = 1; k < count; k++) {
            name_set_add(&state->names, last_component(terms[k].pattern), terms[k].is_name);
        }
        state->match_all = state->names.everything;
    }
    state->pool = stat_pool_open(
        dir_fd, next_match, state,
        {find_threads.threads, find_threads.threshold, find_threads.first_names, find_threads.startable});
    return advance(record);
}

int find_first(const char* pattern, int attribute_mask, FindRecord* record) {
    SearchTerm term{pattern, false};
    return find_first(&term, 1, attribute_mask, record);
}

int find_next(FindRecord* record) { return advance(record); }

void find_close(FindRecord* record) { close_state(record); }

void find_set_threads(const FindThreads& threads) { find_threads = threads; }
