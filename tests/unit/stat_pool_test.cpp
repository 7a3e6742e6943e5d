// The directory search with its entries looked at by the pool of threads
// against the same search on one thread: the whole listing, byte for byte,
// in every order, around the threshold and beyond it, with entries that
// vanish between the read and the look, entries that cannot be followed
// and dangling links, also as root without its permission override; the
// thread count; workers that cannot start; no thread left after a search.
#include "platform/files/stat_pool.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "listing/header.h"
#include "listing/layout.h"
#include "listing/render.h"
#include "listing/scan.h"
#include "listing/state.h"
#include "platform/console/console.h"
#include "platform/console/test_seam.h"
#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/permission_override.h"
#include "support/temp_dir.h"

namespace {

constexpr size_t threshold = FindThreads{}.threshold;
constexpr int vanishing = 40;  // entries removed once the names are read

const TempDir* listed = nullptr;

std::string vanishing_name(int k) { return "gone" + std::to_string(k) + ".tmp"; }

void remove_vanishing() {
    for (int k = 0; k < vanishing; k++) unlink((*listed / vanishing_name(k)).c_str());
}

void set_time(const std::string& path, time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A file of the given size (sparse) and time.
void make_file(const TempDir& dir, const std::string& name, off_t size, time_t seconds, mode_t mode = 0644) {
    std::string path = dir / name;
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
    set_time(path, seconds);
}

// total entries besides "." and "..": from 100 on the vanishing ones (made again
// before every listing), then a few that cannot be followed, then files
// whose names, sizes and times give every order something to do.
void fill(const TempDir& dir, size_t total) {
    static const char* const extensions[] = {"txt", "TXT", "c", "exe", "", "html", "tar.gz", "Cpp"};
    size_t made = 0;
    if (total >= 100) {
        made += vanishing + 6;
        symlink("nowhere", (dir / "dangling").c_str());
        symlink("loop_b", (dir / "loop_a").c_str());
        symlink("loop_a", (dir / "loop_b").c_str());
        mkdir((dir / "locked_dir").c_str(), 0755);
        make_file(dir, "locked_dir/inside", 7, 800000000);
        chmod((dir / "locked_dir").c_str(), 0);
        symlink("locked_dir/inside", (dir / "into_locked").c_str());
        mkfifo((dir / "pipe").c_str(), 0600);
    }
    for (size_t k = 0; made < total; k++, made++) {
        const char* ext = extensions[k % std::size(extensions)];
        // Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap
        // in a sum of strings.
        std::string name(k % 3 == 0 ? "N" : "n");
        name.append(std::to_string(k % 997)).append("_").append(std::to_string(k));
        if (k % 5 == 0) name = "same";  // equal names: the order of discovery decides among them
        if (k % 5 == 0 && k % 2 == 0) name = "SAME";
        if (*ext) name.append(".").append(ext);
        if (k % 5 == 0) name.append(".").append(std::to_string(k));  // keeps the names apart on disk
        if (k % 17 == 0) {
            mkdir((dir / name).c_str(), 0755);
            continue;
        }
        off_t size = static_cast<off_t>(k % 7 == 0 ? (k * 7919) % 3000000 : k % 4);
        make_file(dir, name, size, static_cast<time_t>(700000000 + (k % 50) * 86400 + k), k % 11 == 0 ? 0444 : 0644);
    }
}

void make_vanishing(const TempDir& dir) {
    for (int k = 0; k < vanishing; k++) make_file(dir, vanishing_name(k), k, 900000000);
}

struct Ended {};
[[noreturn]] void throw_ended(int) { throw Ended{}; }

// The bytes of the listing of the directory (columns and summary) into a
// colour terminal, with the given number of threads.
std::string listing(const TempDir& dir, int method, int threads, bool with_vanishing, int startable = -1) {
    if (with_vanishing) make_vanishing(dir);
    Listing run;
    run.settings = default_settings();
    run.settings.pause = 0;
    run.settings.sort_method = method;
    run.path.terms = {{c_pattern(dir.path) + "\\*.*"}};
    run.drive_figures = {1 << 30, 1 << 29};
    run.screen_rows = 25;
    ConsoleSetup setup;
    setup.kind = PresenterKind::terminal;
    console_setup(setup);
    FindThreads setting;
    setting.threads = threads;
    setting.first_names = with_vanishing ? remove_vanishing : nullptr;
    setting.startable = startable;
    find_set_threads(setting);
    listed = &dir;
    set_end_process_hook(throw_ended);
    try {
        run.entries = scan_directory(run.path.terms, run.settings);
        if (!run.entries.failure.empty()) write_text(("Cannot read: " + run.entries.failure).c_str());
        run.layout = layout_columns(run.settings, run.entries.count, run.entries.widest, run.width);
        PageStart page;
        if (draw_columns(run, &page)) draw_summary(run);
        console_finish();
    } catch (const Ended&) {
    }
    set_end_process_hook(nullptr);
    find_set_threads({});
    return console_output_bytes();
}

// Where two listings part, with a little of each, or nothing when equal.
std::string first_difference(const std::string& a, const std::string& b) {
    auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first == a.end() && at.second == b.end()) return "";
    size_t offset = static_cast<size_t>(at.first - a.begin());
    return "at byte " + std::to_string(offset) + ": \"" + a.substr(offset, 40) + "\" against \"" +
           b.substr(offset, 40) + "\"";
}

int threads_of_process() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(dir)) count += e->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// The threads of the process once those joined have left it: a joined
// thread can still be listed for a moment, until the system has released it.
int threads_after_join(int expected) {
    int count = threads_of_process();
    for (int k = 0; k < 2000 && count > expected; k++) {
        usleep(1000);
        count = threads_of_process();
    }
    return count;
}

// The attributes that the search with threads gives the entry, 0 when it
// finds none of that name.
uint32_t attributes_found(const TempDir& dir, const char* name) {
    FindThreads setting;
    setting.threads = 8;
    find_set_threads(setting);
    uint32_t attributes = 0;
    FindRecord record;
    for (int rc = find_first((c_pattern(dir.path) + "\\*.*").c_str(), 0x37, &record); rc == 0; rc = find_next(&record))
        if (std::strcmp(record.name, name) == 0) attributes = record.attributes;
    find_set_threads({});
    return attributes;
}

}  // namespace

// The sizes are the names that the search reads, "." and ".." included: an
// empty directory, one file, one name fewer than the threshold, the
// threshold, and many blocks of names.
TEST(StatPool, PoolListsAsOneThreadDoes) {
    for (size_t names : {size_t{2}, size_t{3}, threshold - 1, threshold, size_t{50000}}) {
        TempDir dir;
        size_t total = names - 2;
        fill(dir, total);
        bool with_vanishing = total >= 100;
        for (int method : {0, 1, 2, 3}) {
            SCOPED_TRACE("names " + std::to_string(names) + ", order " + std::to_string(method));
            std::string one = listing(dir, method, 1, with_vanishing);
            std::string pool = listing(dir, method, 8, with_vanishing);
            ASSERT_EQ(first_difference(one, pool), "");
            size_t listed_files = total > 0 && with_vanishing ? total - vanishing : total;
            if (listed_files == 0) {
                EXPECT_NE(one.find("No files found."), std::string::npos);
            } else {
                EXPECT_NE(one.find(std::to_string(listed_files)), std::string::npos);
            }
            if (with_vanishing) {
                EXPECT_EQ(one.find("gone"), std::string::npos);
            }
        }
        chmod((dir / "locked_dir").c_str(), 0755);
    }
}

// Entries that cannot be stat'd: the link into the locked folder, which is
// listed as itself, at the threshold and beyond the ring; and every entry
// of a folder whose names can be read but which cannot be searched, which
// cannot be listed.
TEST(StatPool, EntriesThatCannotBeStatListAsOneThreadDoes) {
    WithoutPermissionOverride as_any_user;
    if (!as_any_user.in_effect()) GTEST_SKIP() << "root's permission override could not be left out";
    for (size_t total : {threshold, stat_pool_capacity * 2}) {
        SCOPED_TRACE("entries " + std::to_string(total));
        TempDir dir;
        fill(dir, total);
        EXPECT_EQ(first_difference(listing(dir, sort_by_name, 1, true), listing(dir, sort_by_name, 8, true)), "");
        EXPECT_EQ(attributes_found(dir, "into_locked") & ATTR_SYSTEM, ATTR_SYSTEM);
        chmod((dir / "locked_dir").c_str(), 0755);
    }
    TempDir unsearchable;
    fill(unsearchable, stat_pool_capacity);
    chmod(unsearchable.path.c_str(), 0444);
    std::string one = listing(unsearchable, sort_by_name, 1, false);
    EXPECT_EQ(first_difference(one, listing(unsearchable, sort_by_name, 8, false)), "");
    EXPECT_NE(one.find("Cannot read: Permission denied"), std::string::npos);
    chmod(unsearchable.path.c_str(), 0755);
    chmod((unsearchable / "locked_dir").c_str(), 0755);
}

TEST(StatPool, ThreadsStartBeyondTheThresholdAndEndWithTheSearch) {
    TempDir dir;
    fill(dir, stat_pool_capacity + 1000);
    int before = threads_of_process();
    FindThreads setting;
    setting.threads = 4;
    find_set_threads(setting);
    FindRecord record;
    ASSERT_EQ(find_first((c_pattern(dir.path) + "\\*.*").c_str(), 0x37, &record), 0);
    EXPECT_GT(threads_of_process(), before);  // the names go on beyond what was read
    EXPECT_LE(threads_of_process(), before + 3);
    find_close(&record);
    EXPECT_EQ(threads_after_join(before), before);

    size_t found = 0;
    for (int rc = find_first((c_pattern(dir.path) + "\\*.*").c_str(), 0x37, &record); rc == 0; rc = find_next(&record))
        found++;
    EXPECT_EQ(found, dir.names().size() + 2);
    EXPECT_EQ(threads_after_join(before), before);

    TempDir small;
    fill(small, threshold - 1);
    ASSERT_EQ(find_first((c_pattern(small.path) + "\\*.*").c_str(), 0x37, &record), 0);
    EXPECT_EQ(threads_of_process(), before);  // below the threshold: none
    find_close(&record);
    find_set_threads({});
    chmod((dir / "locked_dir").c_str(), 0755);
}

// Starts that fail, from the first worker on or after some have started:
// the search's thread does what no worker takes, and only the workers that
// started are joined. The directory is larger than the ring, so the
// reading is handed over when a worker runs.
TEST(StatPool, WorkersThatCannotStartLeaveFewer) {
    TempDir dir;
    fill(dir, stat_pool_capacity * 3);
    std::string one = listing(dir, sort_by_name, 1, true);
    int before = threads_of_process();
    for (int startable : {0, 1, 3}) {
        SCOPED_TRACE("workers started " + std::to_string(startable));
        ASSERT_EQ(first_difference(one, listing(dir, sort_by_name, 8, true, startable)), "");
        FindThreads setting;
        setting.threads = 8;
        setting.startable = startable;
        find_set_threads(setting);
        FindRecord record;
        ASSERT_EQ(find_first((c_pattern(dir.path) + "\\*.*").c_str(), 0x37, &record), 0);
        EXPECT_LE(threads_of_process(), before + startable);
        find_close(&record);
        find_set_threads({});
        EXPECT_EQ(threads_after_join(before), before);
    }
    chmod((dir / "locked_dir").c_str(), 0755);
}

TEST(StatPool, DefaultThreadsFollowTheCpus) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(stat_pool_default_threads(), std::min(CPU_COUNT(&all), 8));
    int first = 0;
    while (!CPU_ISSET(first, &all)) first++;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(stat_pool_default_threads(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

namespace {

// Names handed to the pool with the type the directory read would give.
struct TypedNames {
    std::vector<std::pair<std::string, NameType>> names;
    size_t next = 0;
};

const char* next_typed(void* context, size_t* length, NameType* type) {
    auto* names = static_cast<TypedNames*>(context);
    if (names->next == names->names.size()) return nullptr;
    const auto& [name, name_type] = names->names[names->next++];
    *length = name.size();
    *type = name_type;
    return name.c_str();
}

}  // namespace

// A link is told by the directory read's type, or, where it told nothing,
// by the entry looked at as itself: listed as what it points to, or as
// itself when it points to nothing; an entry gone is ENOENT.
TEST(StatPool, LinksOfEveryTypeTheReadTells) {
    TempDir dir;
    make_file(dir, "file", 3, 900000000);
    symlink("file", (dir / "to_file").c_str());
    symlink("nowhere", (dir / "dangling").c_str());
    TypedNames names;
    for (NameType type : {NameType::unknown, NameType::link, NameType::other}) {
        names.names.emplace_back("to_file", type == NameType::other ? NameType::link : type);
        names.names.emplace_back("dangling", type == NameType::other ? NameType::link : type);
        names.names.emplace_back("file", type == NameType::link ? NameType::other : type);
        names.names.emplace_back("gone", type);
    }
    int fd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    StatPool* pool = stat_pool_open(fd, next_typed, &names, {1, threshold, nullptr, -1});
    size_t k = 0;
    while (const EntryStat* entry = stat_pool_next(pool)) {
        std::string name = entry->name;
        SCOPED_TRACE(name + " as read " + std::to_string(k++ / 4));
        if (name == "gone") {
            EXPECT_EQ(entry->error, ENOENT);
            continue;
        }
        ASSERT_EQ(entry->error, 0);
        EXPECT_EQ(entry->link, name != "file");
        EXPECT_EQ(S_ISREG(entry->mode), name != "dangling");
        EXPECT_EQ(S_ISLNK(entry->mode), name == "dangling");
        if (name != "dangling") {
            EXPECT_EQ(entry->size, 3);
        }
    }
    EXPECT_EQ(k, names.names.size());
    stat_pool_close(pool);
    close(fd);
}
