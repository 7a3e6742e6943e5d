// Directory search over a directory made by the test: every kind of entry
// with its attributes, the mask, the patterns, and entries gone meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <string>

#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/temp_dir.h"

namespace {

struct Found {
    uint32_t attributes;
    int64_t size;
    uint16_t date;
    uint16_t time;
    uint64_t allocated;
};

// Runs a search to its end and keeps what it reported by name. The map sorts by bytes, so the
// order in which the directory is read has no effect on the comparisons. A name reported twice
// fails here, since the map would otherwise hide it. A search that finds nothing goes through the
// same two checks at the end.
std::map<std::string, Found> find_all(const std::string& pattern, int mask) {
    std::map<std::string, Found> found;
    FindRecord record;
    for (int rc = find_first(pattern.c_str(), mask, &record); rc == 0; rc = find_next(&record)) {
        EXPECT_EQ(found.count(record.name), 0u) << record.name;
        found[record.name] = {record.attributes, record.size, record.date, record.time, record.allocated};
    }
    EXPECT_EQ(record.state, nullptr);  // closed by the last call
    EXPECT_NE(find_next(&record), 0);  // and stays at its end
    return found;
}

// A blank follows each name, the last one too, so the expected texts end in a blank.
std::string names_of(const std::map<std::string, Found>& found) {
    std::string text;
    for (const auto& [name, f] : found) text += name + " ";
    return text;
}

// A directory holding one entry of each kind.
struct Sample {
    TempDir dir;
    // Link targets are relative to the directory of the link: "dangle" points to a name that does
    // not exist, "loop" to itself, and neither can be followed. The other two lead to a file and
    // to a directory.
    Sample() {
        dir.write("a.txt", "hello");
        dir.write("ro.txt", "x", 0444);
        dir.write(".hidden", "");
        mkdir((dir / "sub").c_str(), 0755);
        mkfifo((dir / "pipe").c_str(), 0644);
        symlink("nowhere", (dir / "dangle").c_str());
        symlink("a.txt", (dir / "link").c_str());
        symlink("loop", (dir / "loop").c_str());
        symlink("sub", (dir / "to_sub").c_str());
    }
    std::string all() const { return c_pattern(dir.path) + "\\*.*"; }
};

// ATTR_LINK is not part of it: a link is let through by the kind of its target, and one that
// cannot be followed counts as a system entry.
constexpr int every = ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY | ATTR_ARCHIVED;

}  // namespace

TEST(FilesFind, ReportsEveryKindWithItsAttributes) {
    Sample s;
    auto found = find_all(s.all(), every);
    EXPECT_EQ(names_of(found), ". .. .hidden a.txt dangle link loop pipe ro.txt sub to_sub ");
    struct Case {
        const char* name;
        uint32_t attributes;
        int64_t size;
    };
    const Case cases[] = {
        {".", ATTR_DIRECTORY | ATTR_HIDDEN, 0},
        {"..", ATTR_DIRECTORY | ATTR_HIDDEN, 0},
        {".hidden", ATTR_HIDDEN | ATTR_ARCHIVED, 0},
        {"a.txt", ATTR_ARCHIVED, 5},
        {"ro.txt", ATTR_ARCHIVED | ATTR_READ_ONLY, 1},
        {"sub", ATTR_DIRECTORY, 0},
        {"pipe", ATTR_SYSTEM, 0},
        {"dangle", ATTR_SYSTEM | ATTR_LINK, 0},
        {"link", ATTR_ARCHIVED | ATTR_LINK, 5},  // followed to its target
        {"loop", ATTR_SYSTEM | ATTR_LINK, 0},
        {"to_sub", ATTR_DIRECTORY | ATTR_LINK, 0},
    };
    for (const Case& c : cases) {
        // Has to stop here when the name is missing, since found[c.name] below would insert an
        // empty entry and compare that.
        ASSERT_EQ(found.count(c.name), 1u) << c.name;
        EXPECT_EQ(found[c.name].attributes, c.attributes) << c.name;
        EXPECT_EQ(found[c.name].size, c.size) << c.name;
    }
}

TEST(FilesFind, MaskFiltersHiddenSystemAndDirectories) {
    Sample s;
    struct Case {
        int mask;
        const char* names;
    };
    // Plain files come with any mask; the read-only, archived and link bits add nothing. The other
    // bits each let one kind in, and an entry with two of them needs both: "." and ".." are hidden
    // directories, so they show up only in the last case.
    const Case cases[] = {
        {0, "a.txt link ro.txt "},
        {ATTR_READ_ONLY | ATTR_ARCHIVED | ATTR_LINK, "a.txt link ro.txt "},
        {ATTR_DIRECTORY, "a.txt link ro.txt sub to_sub "},  // a link as what it points to
        {ATTR_HIDDEN, ".hidden a.txt link ro.txt "},
        {ATTR_SYSTEM, "a.txt dangle link loop pipe ro.txt "},
        {ATTR_HIDDEN | ATTR_DIRECTORY, ". .. .hidden a.txt link ro.txt sub to_sub "},
    };
    for (const Case& c : cases) EXPECT_EQ(names_of(find_all(s.all(), c.mask)), c.names) << c.mask;
}

TEST(FilesFind, PatternsAndWhereTheyLead) {
    Sample s;
    std::string base = c_pattern(s.dir.path);
    // Names match whatever their case, and "/" separates as well as "\". A pattern that ends in a
    // directory's name finds that directory, not what is in it.
    EXPECT_EQ(names_of(find_all(base + "\\*.TXT", every)), "a.txt ro.txt ");
    EXPECT_EQ(names_of(find_all(base + "/A.*", every)), "a.txt ");
    EXPECT_EQ(names_of(find_all("c:" + s.dir.path + "/sub", every)), "sub ");
    EXPECT_EQ(names_of(find_all(base + "\\sub\\*.*", every)), ". .. ");
    {
        // Relative patterns start from the current directory, with a drive before them or not:
        // "C:*.txt" has no separator after the colon and finds the same files as "*.txt".
        InDirectory here(s.dir.path);
        EXPECT_EQ(names_of(find_all("*.txt", every)), "a.txt ro.txt ");
        EXPECT_EQ(names_of(find_all("C:*.txt", every)), "a.txt ro.txt ");
        EXPECT_EQ(names_of(find_all("sub\\..\\ro.*", every)), "ro.txt ");
        EXPECT_EQ(names_of(find_all("..", every)), ".. ");
    }
    std::string s_dir = s.dir.path;
    std::string without_drive = s_dir;
    // Only backslashes and no drive: a path from the root still has to lead to the same file.
    for (char& c : without_drive)
        if (c == '/') c = '\\';
    EXPECT_EQ(names_of(find_all(without_drive + "\\a.txt", every)), "a.txt ");

    // No match in a directory that was read, or a directory that could not
    // be, with the system's reason.
    struct Case {
        // Both kinds return nonzero, and failure tells them apart: it stays empty when the
        // directory was read and nothing matched, and otherwise holds the system's text for the
        // error.
        std::string pattern;
        const char* failure;
    };
    const Case cases[] = {
        {base + "\\*.none", ""},
        {base + "\\a.txt\\*.*", "Not a directory"},
        {base + "\\missing\\*.*", "No such file or directory"},
        {base + "\\loop\\*.*", "Too many levels of symbolic links"},
        {"D:" + s_dir + "\\*.*", "No such device"},  // no drive D
    };
    for (const Case& c : cases) {
        FindRecord record;
        EXPECT_NE(find_first(c.pattern.c_str(), every, &record), 0) << c.pattern;
        EXPECT_EQ(record.failure, c.failure) << c.pattern;
        EXPECT_EQ(record.state, nullptr);
    }
}

// The names and patterns of several terms in one directory: every entry
// that any of them matches, once.
TEST(FilesFind, SeveralTermsInOneDirectory) {
    Sample s;
    std::string base = c_pattern(s.dir.path);
    // a.txt is matched by the first two terms, in different case and with different separators,
    // yet may be reported only once. The last term matches nothing, which is no failure as long as
    // the directory could be read.
    const SearchTerm terms[] = {{base + "\\A.TXT", true},
                                {base + "/a.txt", false},
                                {base + "\\ro.*", false},
                                {base + "\\sub", true},
                                {base + "\\nothing", false}};
    std::map<std::string, Found> found;
    FindRecord record;
    for (int rc = find_first(terms, std::size(terms), every, &record); rc == 0; rc = find_next(&record)) {
        EXPECT_EQ(found.count(record.name), 0u) << record.name;
        found[record.name] = {};
    }
    EXPECT_EQ(names_of(found), "a.txt ro.txt sub ");
    EXPECT_TRUE(record.failure.empty());
}

TEST(FilesFind, SizeDateAndNameAsFound) {
    TempDir dir;
    std::string big = dir / "big";
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    // 5 GiB does not fit 32 bits, so a size cut to that width would show up here as 1 GiB.
    ASSERT_EQ(ftruncate(fd, int64_t{5} << 30), 0);  // sparse
    close(fd);
    struct timespec times[2] = {{763957805, 0}, {763957805, 0}};  // 1994-03-18 02:30:05 UTC
    utimensat(AT_FDCWD, big.c_str(), times, 0);
    dir.write("caf\xC3\xA9\x1B", "");

    // The expected date and time are written in UTC, so the local zone is set to it for the
    // search. tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    auto found = find_all(c_pattern(dir.path) + "\\*.*", 0);
    unsetenv("TZ");
    tzset();
    ASSERT_EQ(found.count("big"), 1u);
    EXPECT_EQ(found["big"].size, int64_t{5} << 30);
    // What it takes on the disk, as du counts: of a sparse file, what it holds.
    struct stat st;
    ASSERT_EQ(stat(big.c_str(), &st), 0);
    EXPECT_EQ(found["big"].allocated, static_cast<uint64_t>(st.st_blocks) * 512);
    EXPECT_LT(found["big"].allocated, uint64_t{1} << 20);
    // Packed fields: years since 1980, month and day give 14 << 9 | 3 << 5 | 18 = 7282. The time
    // counts seconds in twos, so 02:30:05 packs the 5 as 2 and loses the odd second.
    EXPECT_EQ(found["big"].date, ((1994 - 1980) << 9) | (3 << 5) | 18);
    EXPECT_EQ(found["big"].time, (2 << 11) | (30 << 5) | 2);
    EXPECT_EQ(found.count("caf\xC3\xA9\x1B"), 1u) << names_of(found);  // the bytes as they are
}

namespace {

// "f" and the number, appended: GCC 12 at -O3 warns falsely of an overlap
// in "f" + std::to_string(k).
std::string numbered(int k) { return std::string("f").append(std::to_string(k)); }

// The hook takes no arguments, so it finds the test's directory through this pointer, which has to
// be set before the search starts.
const TempDir* vanishing_dir = nullptr;

// Removes every entry but f0 once the search has read the names.
void remove_all_but_the_first() {
    for (int k = 1; k < 20; k++) unlink((*vanishing_dir / numbered(k)).c_str());
}

}  // namespace

TEST(FilesFind, EntriesGoneSinceTheReadAreSkipped) {
    TempDir dir;
    for (int k = 0; k < 20; k++) dir.write(numbered(k), "");
    vanishing_dir = &dir;
    FindThreads threads;
    threads.first_names = remove_all_but_the_first;
    find_set_threads(threads);
    auto found = find_all(c_pattern(dir.path) + "\\*.*", 0);
    // Taken off before dir goes: the hook would otherwise run in later searches and follow a
    // pointer to a directory object that has ended.
    find_set_threads({});
    EXPECT_EQ(names_of(found), "f0 ");
}

TEST(FilesFind, RestartingAndClosingEarlyFreeTheSearch) {
    Sample s;
    FindRecord record;
    ASSERT_EQ(find_first(s.all().c_str(), every, &record), 0);
    ASSERT_EQ(find_first(s.all().c_str(), every, &record), 0);  // closes the first search
    // Closes a search that still has entries left. The record then behaves as one at its end:
    // find_next gives nonzero, and a second close is accepted.
    find_close(&record);
    EXPECT_EQ(record.state, nullptr);
    EXPECT_NE(find_next(&record), 0);
    find_close(&record);
}
