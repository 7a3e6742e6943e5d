// Directory search over a directory made by the test, drive figures, the
// current directory and the settings file search.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>

#include <map>
#include <string>

#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/temp_dir.h"

namespace {

// Exercises the directory search, the drive figures, the current directory and the search along
// PATH on real directories built by each test. The search tests mostly go through find_all, which
// drains one search into a map of Found keyed by name, and names_of, which turns that map into one
// sorted string to compare. TZ, PATH, the working directory and the search hook belong to the
// whole process, so a test sets them just before the calls they affect. Sizes and attributes are
// checked against entries whose content and mode the test chose itself.
struct Found {
    uint32_t attributes;
    int64_t size;
    uint16_t date;
    uint16_t time;
};

// A pattern that finds nothing skips the loop and gives an empty map, and the two checks after the
// loop then cover a failed find_first as well.
std::map<std::string, Found> find_all(const std::string& pattern, int mask) {
    std::map<std::string, Found> found;
    FindRecord record;
    for (int rc = find_first(pattern.c_str(), mask, &record); rc == 0; rc = find_next(&record)) {
        // Storing by name would silently merge an entry reported twice, so the duplicate is caught
        // before the assignment.
        EXPECT_EQ(found.count(record.name), 0u) << record.name;
        found[record.name] = {record.attributes, record.size, record.date, record.time};
    }
    EXPECT_EQ(record.state, nullptr);  // closed by the last call
    EXPECT_NE(find_next(&record), 0);  // and stays at its end
    return found;
}

// The map hands out names in byte order, so the text does not depend on the order of the
// directory. Each name is followed by a blank, the last one too, which is why the expected strings
// end in one.
std::string names_of(const std::map<std::string, Found>& found) {
    std::string text;
    for (const auto& [name, f] : found) text += name + " ";
    return text;
}

// A directory holding one entry of each kind.
struct Sample {
    TempDir dir;
    Sample() {
        dir.write("a.txt", "hello");
        // Mode 0444 has no write bit, which is what the read-only attribute is expected to follow.
        dir.write("ro.txt", "x", 0444);
        dir.write(".hidden", "");
        mkdir((dir / "sub").c_str(), 0755);
        mkfifo((dir / "pipe").c_str(), 0644);
        // The target does not exist, so this link cannot be followed and is expected as a system
        // entry of size 0.
        symlink("nowhere", (dir / "dangle").c_str());
        symlink("a.txt", (dir / "link").c_str());
    }
    std::string all() const { return c_pattern(dir.path) + "\\*.*"; }
};

// With all five bits set the mask holds nothing back, so these searches depend on the pattern
// alone.
constexpr int every = ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY | ATTR_ARCHIVED;

}  // namespace

TEST(FilesFind, ReportsEveryKindWithItsAttributes) {
    Sample s;
    auto found = find_all(s.all(), every);
    // Comparing the whole list first also catches an entry too many, which the table below would
    // not notice.
    EXPECT_EQ(names_of(found), ". .. .hidden a.txt dangle link pipe ro.txt sub ");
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
        {"dangle", ATTR_SYSTEM, 0},
        {"link", ATTR_ARCHIVED, 5},  // followed to its target
    };
    for (const Case& c : cases) {
        // Stops here for a missing name, because found[c.name] would insert a zeroed Found and
        // compare that.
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
    // Hidden, system and directory bits each let further entries in, while read-only and archived
    // change nothing: ro.txt comes even with mask 0. The entries "." and ".." are both directory
    // and hidden, so they need both bits: ATTR_DIRECTORY alone adds just sub.
    const Case cases[] = {
        {0, "a.txt link ro.txt "},
        {ATTR_READ_ONLY | ATTR_ARCHIVED, "a.txt link ro.txt "},
        {ATTR_DIRECTORY, "a.txt link ro.txt sub "},
        {ATTR_HIDDEN, ".hidden a.txt link ro.txt "},
        {ATTR_SYSTEM, "a.txt dangle link pipe ro.txt "},
        {ATTR_HIDDEN | ATTR_DIRECTORY, ". .. .hidden a.txt link ro.txt sub "},
    };
    for (const Case& c : cases) EXPECT_EQ(names_of(find_all(s.all(), c.mask)), c.names) << c.mask;
}

TEST(FilesFind, PatternsAndWhereTheyLead) {
    Sample s;
    std::string base = c_pattern(s.dir.path);
    EXPECT_EQ(names_of(find_all(base + "\\*.TXT", every)), "a.txt ro.txt ");
    EXPECT_EQ(names_of(find_all(base + "/A.*", every)), "a.txt ");
    // Without a wildcard the last part names the entry itself, so this finds sub and does not list
    // what is in it.
    EXPECT_EQ(names_of(find_all("c:" + s.dir.path + "/sub", every)), "sub ");
    EXPECT_EQ(names_of(find_all(base + "\\sub\\*.*", every)), ". .. ");
    {
        InDirectory here(s.dir.path);
        EXPECT_EQ(names_of(find_all("*.txt", every)), "a.txt ro.txt ");
        // A drive with no slash after it is relative to the current directory, so this equals the
        // plain "*.txt" above.
        EXPECT_EQ(names_of(find_all("C:*.txt", every)), "a.txt ro.txt ");
        EXPECT_EQ(names_of(find_all("sub\\..\\ro.*", every)), "ro.txt ");
        EXPECT_EQ(names_of(find_all("..", every)), ".. ");
    }
    std::string s_dir = s.dir.path;
    std::string without_drive = s_dir;
    for (char& c : without_drive)
        if (c == '/') c = '\\';
    EXPECT_EQ(names_of(find_all(without_drive + "\\a.txt", every)), "a.txt ");

    // One record serves all four failing searches, and the state checked at the end shows that
    // none of them left a search open.
    FindRecord record;
    EXPECT_NE(find_first((base + "\\*.none").c_str(), every, &record), 0);
    EXPECT_NE(find_first((base + "\\a.txt\\*.*").c_str(), every, &record), 0);  // not a directory
    EXPECT_NE(find_first((base + "\\missing\\*.*").c_str(), every, &record), 0);
    EXPECT_NE(find_first(("D:" + s_dir + "\\*.*").c_str(), every, &record), 0);  // no drive D
    EXPECT_EQ(record.state, nullptr);
}

TEST(FilesFind, SizeDateAndConvertedName) {
    TempDir dir;
    std::string big = dir / "big";
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    // 5 << 30 is 5368709120 bytes, more than 32 bits hold, so a size narrowed on its way to the
    // record would show.
    ASSERT_EQ(ftruncate(fd, int64_t{5} << 30), 0);  // sparse
    close(fd);
    struct timespec times[2] = {{763957805, 0}, {763957805, 0}};  // 1994-03-18 02:30:05 UTC
    utimensat(AT_FDCWD, big.c_str(), times, 0);
    dir.write("caf\xC3\xA9\x1B", "");

    // The packed date and time are in local time, so the zone is fixed around the search; tzset
    // makes the C library read TZ again.
    setenv("TZ", "UTC", 1);
    tzset();
    auto found = find_all(c_pattern(dir.path) + "\\*.*", 0);
    unsetenv("TZ");
    tzset();
    ASSERT_EQ(found.count("big"), 1u);
    EXPECT_EQ(found["big"].size, int64_t{5} << 30);
    EXPECT_EQ(found["big"].date, ((1994 - 1980) << 9) | (3 << 5) | 18);
    // Seconds are stored in steps of two, so the 5 of 02:30:05 becomes 2: 4096 + 960 + 2 = 5058.
    EXPECT_EQ(found["big"].time, (2 << 11) | (30 << 5) | 2);
    // The record holds the name in code page 437: the two bytes of é become the single 0x82, and
    // the escape character becomes '?'.
    EXPECT_EQ(found.count("caf\x82?"), 1u) << names_of(found);
}

namespace {

// "f" and the number, appended: GCC 12 at -O3 warns falsely of an overlap
// in "f" + std::to_string(k).
std::string numbered(int k) { return std::string("f").append(std::to_string(k)); }

// The hook takes no arguments, so the directory reaches it through this pointer. It refers to a
// local of the test and is valid only while that test runs.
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
    // Puts the default hooks back before dir goes away, since a later search would otherwise call
    // the function with a dangling vanishing_dir.
    find_set_threads({});
    EXPECT_EQ(names_of(found), "f0 ");
}

TEST(FilesFind, RestartingAndClosingEarlyFreeTheSearch) {
    Sample s;
    FindRecord record;
    ASSERT_EQ(find_first(s.all().c_str(), every, &record), 0);
    ASSERT_EQ(find_first(s.all().c_str(), every, &record), 0);  // closes the first search
    find_close(&record);
    EXPECT_EQ(record.state, nullptr);
    EXPECT_NE(find_next(&record), 0);
    // Closing a record that is already closed has to be harmless.
    find_close(&record);
}

TEST(FilesCurrentDirectory, DriveAndBackslashes) {
    // Here drives count from 0, so 2 is C; disk_free below takes 3 for the same drive.
    EXPECT_EQ(current_disk(), 2);
    TempDir dir;
    std::string deep = dir.path;
    // Each pass adds a slash and 40 letters, so the path grows by 492 characters, and each mkdir
    // finds its parent made by the pass before.
    for (int k = 0; k < 12; k++) {  // longer than any first guess of a buffer
        deep += "/" + std::string(40, static_cast<char>('a' + k));
        mkdir(deep.c_str(), 0755);
    }
    {
        InDirectory here(deep);
        EXPECT_EQ(current_directory(), c_pattern(deep));
    }
    {
        InDirectory here("/");
        EXPECT_EQ(current_directory(), "C:\\");
    }
}

TEST(FilesCurrentDirectory, RemovedDirectoryFindsNothing) {
    TempDir dir;
    std::string gone = dir / "gone";
    mkdir(gone.c_str(), 0755);
    // The directory has to be entered before it is removed, so that the process is left in one
    // that no longer has a path.
    InDirectory here(gone);
    rmdir(gone.c_str());
    std::string cwd = current_directory();
    EXPECT_EQ(cwd, "C:.");
    FindRecord record;
    EXPECT_NE(find_first((cwd + "\\*.*").c_str(), every, &record), 0);
    EXPECT_EQ(search_path("qlst.cfg"), "");
}

TEST(FilesDiskFree, DrivesAndTheFileSystemOfThePattern) {
    TempDir dir;
    struct statvfs expected;
    ASSERT_EQ(statvfs(dir.path.c_str(), &expected), 0);
    // 0 stands for the default drive and 3 for C, and both describe the file system that holds the
    // directory of the pattern.
    for (int drive : {0, 3}) {
        DiskInfo info;
        disk_free(drive, &info, (c_pattern(dir.path) + "\\*.*").c_str());
        EXPECT_EQ(info.sectors_per_unit, 1) << drive;
        EXPECT_EQ(info.total_units, static_cast<int64_t>(expected.f_blocks));
        // A unit is one sector of f_frsize bytes, so units times bytes per sector gives the size
        // in bytes.
        EXPECT_EQ(info.bytes_per_sector, static_cast<int64_t>(expected.f_frsize));
        EXPECT_GT(info.total_units, 0);
    }
    for (int drive : {1, 2, 4, 27}) {
        DiskInfo info;
        // A marker value: it must survive the call, which reports a bad drive through
        // sectors_per_unit alone.
        info.available_units = 7;
        disk_free(drive, &info, "C:\\*.*");
        EXPECT_EQ(info.sectors_per_unit, -1) << drive;
        EXPECT_EQ(info.available_units, 7);  // nothing else written
    }
    struct statvfs root;
    ASSERT_EQ(statvfs("/", &root), 0);
    // A missing directory, and one whose file system has no size, describe "/".
    for (const char* pattern : {"C:\\no\\such\\dir\\*.*", "C:\\proc\\*.*", static_cast<const char*>(nullptr)}) {
        DiskInfo info;
        disk_free(3, &info, pattern);
        EXPECT_EQ(info.sectors_per_unit, 1);
        EXPECT_EQ(info.total_units, static_cast<int64_t>(root.f_blocks)) << (pattern ? pattern : "none");
    }
}

namespace {

// Replaces PATH for the length of a scope, or removes it when given null. The flag had tells an
// unset PATH from an empty one, so the destructor restores exactly the state it found.
struct PathVariable {
    std::string previous;
    bool had;
    explicit PathVariable(const char* value) {
        const char* p = std::getenv("PATH");
        had = p != nullptr;
        // Copied before the setenv below, which may invalidate the pointer that getenv returned.
        if (had) previous = p;
        if (value)
            setenv("PATH", value, 1);
        else
            unsetenv("PATH");
    }
    ~PathVariable() {
        if (had)
            setenv("PATH", previous.c_str(), 1);
        else
            unsetenv("PATH");
    }
};

}  // namespace

TEST(FilesSearchPath, CurrentDirectoryThenPathInOrder) {
    TempDir root;
    for (const char* d : {"cwd", "one", "two", "rel"}) mkdir((root / d).c_str(), 0755);
    InDirectory here(root / "cwd");
    std::string one = root / "one", two = root / "two";
    {
        PathVariable path((one + ":" + two).c_str());
        // Neither the current directory nor a PATH entry holds the file yet. It is then added from
        // the lowest priority to the highest, so each new copy has to win over the one found
        // before.
        EXPECT_EQ(search_path("qlst.cfg"), "");
        root.write("two/qlst.cfg", "2");
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
        root.write("one/qlst.cfg", "1");
        EXPECT_EQ(search_path("qlst.cfg"), one + "/qlst.cfg");
        root.write("cwd/qlst.cfg", "c");
        EXPECT_EQ(search_path("qlst.cfg"), root / "cwd/qlst.cfg");
        unlink((root / "cwd/qlst.cfg").c_str());
        mkdir((root / "cwd/qlst.cfg").c_str(), 0755);  // a directory of the name is passed over
        EXPECT_EQ(search_path("qlst.cfg"), one + "/qlst.cfg");
        mkdir((one + "/x").c_str(), 0755);
        unlink((one + "/qlst.cfg").c_str());
        mkfifo((one + "/qlst.cfg").c_str(), 0644);  // and so is a FIFO
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
    }
    {
        PathVariable path(("::" + two + "/").c_str());  // empty entries, a trailing slash
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
    }
    {
        root.write("rel/qlst.cfg", "r");
        PathVariable path("../rel");  // a relative entry gives an absolute path
        // The entry is joined to the current directory as written; the ".." is not folded away.
        EXPECT_EQ(search_path("qlst.cfg"), root / "cwd/../rel/qlst.cfg");
    }
    {
        PathVariable path(nullptr);
        // Without PATH only the current directory is left, and there qlst.cfg is a directory by
        // now.
        EXPECT_EQ(search_path("qlst.cfg"), "");
    }
}
