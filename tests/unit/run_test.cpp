// The path arguments: their completion, the drive, the patterns shown and
// read, what an existing entry names, and the listings of several; the
// drive's figures.
#include "listing/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "listing/state.h"
#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/temp_dir.h"

// In a folder of known contents: an existing directory lists what is in
// it, whatever dots it holds; any other existing entry lists itself as a
// name, dot or no dot; any other argument with a dot stays a pattern, and
// one without a dot is completed as a directory.
TEST(PathArgument, CompletionTable) {
    TempDir dir;
    for (const char* folder :
         {"lib", "work", "work/.config", "work/.config/nvim", "work/sources.list.d", "work/odd*", "work/bin"}) {
        mkdir((dir / folder).c_str(), 0755);
    }
    dir.write("work/a.txt", "a");
    dir.write("work/Makefile", "all:");
    dir.write("work/bin/run", "");
    dir.write("work/trailing.", "");
    symlink("sources.list.d", (dir / "work/link.d").c_str());
    symlink("nowhere", (dir / "work/dangle").c_str());
    InDirectory here(dir / "work");
    struct Case {
        const char* argument;
        const char* pattern;
        int drive;
        bool name = false;  // an existing entry's path, its last component a name
    };
    const Case cases[] = {
        {"C:", "C:*.*", 2},
        {"C:\\OS2", "C:\\OS2\\*.*", 2},
        {"D:\\", "D:\\*.*", 3},
        {"OS2", "OS2\\*.*", 2},
        {"A*", "A*.*", 2},
        {"*", "*.*", 2},
        {"*.EXE", "*.EXE", 2},
        {"..\\SRC", "..\\SRC", 2},
        {"c:/usr/bin", "c:/usr/bin/*.*", 2},
        {"C:/tmp/", "C:/tmp/*.*", 2},
        {"/usr/bin", "/usr/bin/*.*", 2},
        {"/", "/*.*", 2},
        {"C:\\a/b", "C:\\a/b/*.*", 2},
        {"C:/a\\b", "C:/a\\b\\*.*", 2},
        {"b:", "b:*.*", 1},
        {"1:", "1:*.*", '1' - 'A'},
        {"[:", "[:*.*", 26},
        {"\x95:", "\x95:*.*", 0x95 - 'A'},  // a byte of 128 and up: a drive above Z
        {"x\\", "x\\*.*", 2},
        // A colon after the first two characters is part of a name.
        {"notes:v2.txt", "notes:v2.txt", 2},
        {"C:notes:v2.txt", "C:notes:v2.txt", 2},
        {"2026-01-01T10:00.log", "2026-01-01T10:00.log", 2},
        {"abc:", "abc:\\*.*", 2},
        // Existing directories with dots, a file, a pattern, a missing name.
        {"..", "..\\*.*", 2},
        {".", ".\\*.*", 2},
        {".config", ".config\\*.*", 2},
        {"../lib", "../lib/*.*", 2},
        {"sources.list.d", "sources.list.d\\*.*", 2},
        {"./.config/", "./.config/*.*", 2},
        {".config\\nvim", ".config\\nvim\\*.*", 2},
        {"C:.config", "C:.config\\*.*", 2},
        {"link.d", "link.d\\*.*", 2},
        {"a.txt", "a.txt", 2, true},
        {"*.txt", "*.txt", 2},
        {"missing.d", "missing.d", 2},
        {"D:.config", "D:.config", 3},
        {"odd*", "odd*\\*.*", 2},  // a directory, not the wildcard of a name without extension
        // Entries that are not directories, dot or no dot.
        {"Makefile", "Makefile", 2, true},
        {"bin/run", "bin/run", 2, true},
        {"C:bin\\run", "C:bin\\run", 2, true},
        {"trailing.", "trailing.", 2, true},  // the name itself, not the rule of a single trailing dot
        {"dangle", "dangle", 2, true},        // a link to nothing is an entry too
        {"Makefile/", "Makefile/*.*", 2},     // no directory, so completed as one
        {"makefile", "makefile\\*.*", 2},     // the file system decides what exists
    };
    for (const Case& c : cases) {
        ListedPath path = path_arguments_of({c.argument})[0];
        EXPECT_EQ(path.file_spec, c.pattern) << c.argument;
        ASSERT_EQ(path.terms.size(), 1u);
        EXPECT_EQ(path.terms[0].pattern, c.pattern) << c.argument;
        EXPECT_EQ(path.terms[0].is_name, c.name) << c.argument;
        EXPECT_EQ(path.drive, c.drive) << c.argument;
    }
}

TEST(PathArgument, EmptyMeansCurrentDirectory) {
    ListedPath path = path_arguments_of({""})[0];
    EXPECT_EQ(path.drive, 2);
    ASSERT_GE(path.file_spec.size(), 6u);
    EXPECT_EQ(path.file_spec.substr(0, 2), "C:");
    EXPECT_EQ(path.file_spec.substr(path.file_spec.size() - 4), "\\*.*");
    EXPECT_EQ(path.file_spec.find("\\\\"), std::string::npos);
    // Shown by its absolute path, read below ".".
    ASSERT_EQ(path.terms.size(), 1u);
    EXPECT_EQ(path.terms[0].pattern, "*.*");
    EXPECT_TRUE(path.whole_directory);
}

namespace {

// The listings of the arguments, each as its Path text and what it reads.
std::vector<std::string> listings_text(const std::vector<const char*>& arguments) {
    std::vector<std::string> out;
    for (const ListedPath& listing : listings_of(path_arguments_of(arguments))) {
        std::string text = listing.file_spec + " <";
        for (const SearchTerm& term : listing.terms) text += " " + term.pattern + (term.is_name ? "=" : "");
        out.push_back(text + " >");
    }
    return out;
}

}  // namespace

// An existing directory has a listing of its own, once however it is
// spelled; the other arguments of one directory share one, in the order of
// their first argument, each of them once.
TEST(PathArgument, ListingsOfSeveralArguments) {
    TempDir dir;
    mkdir((dir / "d").c_str(), 0755);
    mkdir((dir / "e").c_str(), 0755);
    dir.write("a.txt", "");
    dir.write("b.jpg", "");
    dir.write("d/x.c", "");
    symlink("d", (dir / "to_d").c_str());
    InDirectory here(dir.path);
    using Texts = std::vector<std::string>;
    struct Case {
        std::vector<const char*> arguments;
        Texts listings;
    };
    const Case cases[] = {
        {{"a.txt"}, {"a.txt < a.txt= >"}},
        {{"a.txt", "b.jpg", "*.JPG"}, {"a.txt b.jpg *.JPG < a.txt= b.jpg= *.JPG >"}},
        {{"a.txt", "a.txt", "d", "d"}, {"a.txt < a.txt= >", "d\\*.* < d\\*.* >"}},
        {{"d", "./d/", "d/../d", "to_d", "C:d"}, {"d\\*.* < d\\*.* >"}},
        {{"e", "a.txt", "d", "./b.jpg"}, {"e\\*.* < e\\*.* >", "a.txt b.jpg < a.txt= ./b.jpg= >", "d\\*.* < d\\*.* >"}},
        {{"d/x.c", "d", "./d/*.h", "to_d/x.c"},
         {"d/x.c *.h < d/x.c= ./d/*.h >", "d\\*.* < d\\*.* >"}},  // to_d/x.c is d/x.c again
        {{"missing/a.txt", "missing/b.txt", "./missing/c.txt"},
         {"missing/a.txt b.txt < missing/a.txt missing/b.txt >", "./missing/c.txt < ./missing/c.txt >"}},
        {{"a.txt", "C:a.txt"}, {"a.txt < a.txt= >"}},
    };
    for (const Case& c : cases) {
        std::string arguments;
        for (const char* argument : c.arguments) arguments += std::string(argument) + " ";
        EXPECT_EQ(listings_text(c.arguments), c.listings) << arguments;
    }
}

TEST(PathArgument, VeryLongArgumentIsKeptWhole) {
    std::string long_name(100000, 'a');
    ListedPath path = path_arguments_of({long_name.c_str()})[0];
    EXPECT_EQ(path.file_spec, long_name + "\\*.*");
}

// The drive's bytes are products of two 64-bit figures: a file system of
// more than 2^64 bytes (FUSE may report one) is a valid drive, its figures
// whole, never wrapped.
TEST(DriveFigures, BeyondSixtyFourBitsAreNotWrapped) {
    const uint64_t two_55 = uint64_t{1} << 55;
    struct Case {
        uint64_t available;
        uint64_t total;
        uint64_t sector;
    };
    const Case cases[] = {
        {two_55, two_55, 512},                 // exactly 2^64 bytes: once 0, an invalid drive
        {two_55 + 3, two_55 + 3, 512},         // 2^64 + 1,536: once 1,536
        {UINT64_MAX, UINT64_MAX, UINT64_MAX},  // the largest figures of all
        {120000000, 244000000, 4096},          // a disk of today, as before
    };
    for (const Case& c : cases) {
        DiskInfo info;
        info.available_units = c.available;
        info.total_units = c.total;
        info.bytes_per_sector = c.sector;
        info.sectors_per_unit = 1;
        disk_free_fake_for_test(&info);
        DriveFigures figures;
        EXPECT_TRUE(read_drive_info(drive_c, "*.*", &figures));
        EXPECT_TRUE(figures.total_bytes == static_cast<DriveBytes>(c.total) * c.sector) << c.total;
        EXPECT_TRUE(figures.free_bytes == static_cast<DriveBytes>(c.available) * c.sector) << c.available;
    }
    disk_free_fake_for_test(nullptr);
}
