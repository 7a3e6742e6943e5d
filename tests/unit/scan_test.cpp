// Entries from matches with their texts and colours, the byte totals in
// single precision, which matches are listed, and the order of the scan.
#include "listing/scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "listing/entry_texts.h"
#include "listing/state.h"
#include "platform/files/files.h"
#include "support/entries.h"
#include "support/temp_dir.h"

namespace {

// A match of the name, its size and its bytes on the disk (by default the
// size in whole blocks of 512).
FindRecord record(const char* name, int64_t size = 0, uint32_t attributes = ATTR_ARCHIVED, int64_t allocated = -1) {
    FindRecord r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.size = size;
    r.allocated = static_cast<uint64_t>(allocated >= 0 ? allocated : (size + 511) / 512 * 512);
    r.attributes = attributes;
    r.date = packed_date(1994, 3, 15);
    r.time = packed_time(17, 5, 30);
    return r;
}

// The settings of the scans below.
Config settings;

// Distinct colours for every field the scan picks from.
void test_colours() {
    settings = default_settings();
    settings.directory_colour = {5, 1};
    settings.hidden_colour = {2, 3};
    settings.size_colour = {7, 4};
    settings.default_file_colour = {1, 5};
    for (int k = 0; k < 10; k++) settings.ext_colour[k] = {20 + k, 6};
    std::memcpy(settings.ext_name[5], "HTM", 4);
    std::memcpy(settings.ext_name[4], "   ", 4);
}

bool same(ColourPair a, ColourPair b) { return a.foreground == b.foreground && a.background == b.background; }

// The entries of the matches, found in this order.
ListedEntries scanned(const std::vector<FindRecord>& found) {
    ListedEntries entries;
    for (const FindRecord& r : found) add_match(r, &entries);
    end_scan(&entries, settings.sort_method);
    return entries;
}

// Only the name part is collected, without the extension: "zeta.txt" comes back as "zeta".
std::vector<std::string> names_of(const ListedEntries& entries) {
    std::vector<std::string> names;
    for (const Entry* entry : entries.listed) names.push_back(entry->name);
    return names;
}

}  // namespace

TEST(Scan, EntryTexts) {
    test_colours();
    struct Case {
        FindRecord found;
        const char* name;
        const char* ext;
        const char* size_text;
        const char* attr_text;
        ColourPair name_colour;
        ColourPair size_colour;
    };
    const Case cases[] = {
        {record("README.TXT", 999998), "README", "TXT", "999998", "A   ", settings.ext_colour[3], settings.size_colour},
        {record("page.html", 999999), "page", "htm", " 0.95M", "A   ", settings.ext_colour[5], settings.size_colour},
        {record("prog.exe", 5), "prog", "exe", "     5", "A   ", settings.ext_colour[0], settings.size_colour},
        {record("main.c", 1), "main", "c  ", "     1", "A   ", settings.default_file_colour, settings.size_colour},
        {record("Makefile"), "Makefile", "   ", "     0", "A   ", settings.ext_colour[4], settings.size_colour},
        {record("trailing."), "trailing", "   ", "     0", "A   ", settings.ext_colour[4], settings.size_colour},
        {record("a.tar.gz", 10), "a.tar", "gz ", "    10", "A   ", settings.default_file_colour, settings.size_colour},
        {record("a_very_long_name.text", 0), "a_very_long_name", "tex", "     0", "A   ", settings.default_file_colour,
         settings.size_colour},
        {record("src.d", 4096, ATTR_DIRECTORY), "src", "d", " <DIR>", "    ", settings.directory_colour,
         settings.directory_colour},
        {record("git", 0, ATTR_DIRECTORY | ATTR_HIDDEN), "git", "   ", " <DIR>", " H  ", settings.directory_colour,
         settings.directory_colour},
        {record("tool.exe", 7, ATTR_ARCHIVED | ATTR_READ_ONLY), "tool", "exe", "     7", "A R ", settings.hidden_colour,
         settings.size_colour},
        {record("hid.c", 0, ATTR_ARCHIVED | ATTR_HIDDEN), "hid", "c", "     0", "AH  ", settings.hidden_colour,
         settings.size_colour},
        {record("fifo.x", 0, ATTR_SYSTEM | ATTR_READ_ONLY | ATTR_HIDDEN), "fifo", "x", "     0", " HRS",
         settings.hidden_colour, settings.size_colour},
        {record(".profile", 300, ATTR_ARCHIVED | ATTR_HIDDEN), ".profile", "   ", "   300", "AH  ",
         settings.hidden_colour, settings.size_colour},
        {record(".config.bak", 3, ATTR_ARCHIVED | ATTR_HIDDEN), ".config", "bak", "     3", "AH  ",
         settings.hidden_colour, settings.size_colour},
        {record(".config", 0, ATTR_DIRECTORY | ATTR_HIDDEN), ".config", "   ", " <DIR>", " H  ",
         settings.directory_colour, settings.directory_colour},
        {record(".", 0, ATTR_DIRECTORY), "", "   ", " <DIR>", "    ", settings.directory_colour,
         settings.directory_colour},
        {record("..", 0, ATTR_DIRECTORY), "", "   ", " <DIR>", "    ", settings.directory_colour,
         settings.directory_colour},
    };
    for (const Case& c : cases) {
        Entry e{};
        std::memset(e.ext, 'x', sizeof e.ext);  // nothing is left of an earlier entry
        char name[256 + ext_text_capacity];
        make_entry(c.found, &e, name);
        SCOPED_TRACE(c.found.name);
        EXPECT_STREQ(e.name, c.name);
        EXPECT_STREQ(e.ext, c.ext);
        char text[24];
        make_size_text(e, text);
        EXPECT_STREQ(text, c.size_text);
        make_attribute_text(e.attributes, text);
        EXPECT_STREQ(text, c.attr_text);
        EXPECT_TRUE(same(entry_name_colour(e, settings), c.name_colour));
        EXPECT_TRUE(same(entry_size_colour(e, settings), c.size_colour));
        EXPECT_EQ(e.size, c.found.size);
    }
}

TEST(Scan, MatchesCountedListedAndSorted) {
    test_colours();
    settings.sort_method = 1;
    ListedEntries entries =
        scanned({record("."), record(".."), record("zeta.txt", 513), record(".profile", 100), record("Alpha", 512),
                 record("mid.c", 1, ATTR_DIRECTORY, 0), record(".", 0, ATTR_DIRECTORY),
                 record("sparse", int64_t{3} << 40, ATTR_ARCHIVED, 0)});
    EXPECT_EQ(entries.count, 5);
    EXPECT_EQ(names_of(entries), (std::vector<std::string>{".profile", "Alpha", "mid", "sparse", "zeta"}));
    EXPECT_EQ(entries.total_bytes, 1126.0f + static_cast<float>(int64_t{3} << 40));
    EXPECT_EQ(entries.allocated_bytes, 1024.0f + 512 + 512);  // what the disk holds of them
}

TEST(Scan, TotalsAreSinglePrecision) {
    std::vector<FindRecord> found = {record("big", 16777216)};
    for (int k = 0; k < 10; k++) found.push_back(record("one", 1));  // each 1 is lost above 2^24
    found.push_back(record("odd", 16777219));                        // rounds to 16777220 before the addition
    for (FindRecord& r : found) r.allocated = static_cast<uint64_t>(r.size);
    ListedEntries entries = scanned(found);
    EXPECT_EQ(entries.total_bytes, 16777216.0f + 16777220.0f);
    EXPECT_EQ(entries.allocated_bytes, entries.total_bytes);
    EXPECT_EQ(entries.count, 12);
}

// The blocks a file takes as the file system reports them.
uint64_t blocks_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_blocks) * 512 : 0;
}

TEST(Scan, DirectoryOnDisk) {
    TempDir dir;
    dir.write(".profile", std::string(100, 'p'));
    dir.write("b.txt", "hello");
    mkdir((dir / "a_dir").c_str(), 0755);
    test_colours();
    settings.sort_method = 1;
    ListedEntries entries = scan_directory({{c_pattern(dir.path) + "\\*.*"}}, settings);
    EXPECT_EQ(entries.count, 3);
    EXPECT_EQ(names_of(entries), (std::vector<std::string>{".profile", "a_dir", "b"}));
    ASSERT_EQ(entries.listed.size(), 3u);
    EXPECT_EQ(entries.listed[0]->attributes & ATTR_HIDDEN, ATTR_HIDDEN);
    EXPECT_EQ(entries.listed[1]->attributes & ATTR_DIRECTORY, ATTR_DIRECTORY);
    EXPECT_EQ(entries.total_bytes, 105.0f);  // what is listed, "." and ".." aside
    EXPECT_EQ(entries.allocated_bytes, static_cast<float>(blocks_of(dir / ".profile") + blocks_of(dir / "b.txt")));
    EXPECT_TRUE(entries.failure.empty());

    // A directory that cannot be read is a failure with its reason, and no
    // entries.
    dir.write("file", "x");
    struct Case {
        std::string pattern;
        const char* reason;
    };
    const Case cases[] = {
        {c_pattern(dir.path) + "\\missing\\*.*", "No such file or directory"},
        {c_pattern(dir.path) + "\\file\\*.*", "Not a directory"},
    };
    for (const Case& c : cases) {
        entries = scan_directory({{c.pattern}}, settings);
        EXPECT_EQ(entries.failure, c.reason) << c.pattern;
        EXPECT_EQ(entries.count, 0);
        EXPECT_TRUE(entries.listed.empty());
        EXPECT_EQ(entries.total_bytes, 0.0f);
    }
}

TEST(Scan, ScanOrderEqualsInsertionOfItsEntries) {
    test_colours();
    const char* const names[] = {"b.c", "B.C", "a", "x.c", "A.TXT", "a.txt", "zz.exe", ".hid", "q.", "m.cc", "M.C"};
    const uint32_t kinds[] = {ATTR_ARCHIVED, ATTR_DIRECTORY, ATTR_ARCHIVED | ATTR_HIDDEN, ATTR_READ_ONLY};
    std::vector<FindRecord> found;
    std::mt19937 random(3);
    for (int k = 0; k < 300; k++) {
        FindRecord r = record(names[random() % std::size(names)], static_cast<int64_t>(random() % 4),
                              kinds[random() % std::size(kinds)]);
        r.date = static_cast<uint16_t>(k);  // day and month tell the entries apart
        found.push_back(r);
    }
    for (int method : {0, 1, 2, 3, 9}) {
        settings.sort_method = method;
        ReferenceList expected = nullptr;
        for (const FindRecord& r : found) {
            Entry e{};
            char name[256 + ext_text_capacity];
            make_entry(r, &e, name);
            if (name[0] != '\0') insert_sorted(&expected, e, method);
        }
        ListedEntries entries = scanned(found);
        size_t k = 0;
        for (ReferenceNode* b = expected; b; b = b->next, k++) {
            ASSERT_LT(k, entries.listed.size()) << "method " << method;
            const Entry* a = entries.listed[k];
            ASSERT_STREQ(a->name, b->entry.name);
            ASSERT_STREQ(a->ext, b->entry.ext);
            ASSERT_EQ(a->date, b->entry.date) << "method " << method;
        }
        EXPECT_EQ(k, entries.listed.size()) << "method " << method;
        free_chain(&expected);
    }
}

TEST(Scan, ExtensionsOutsideAsciiAreKeptBehindTheNameAndMeetTheTableThroughCodePage437) {
    test_colours();
    std::memcpy(settings.ext_name[6], "\x82XT", 4);  // éXT, as the extension screen would store it
    struct Case {
        FindRecord found;
        const char* ext;
        uint8_t forms;
        ColourPair colour;
    };
    const Case cases[] = {
        {record("doc.\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83"), "\xD0\xB4\xD0\xBE\xD0\xBA", ext_not_plain,
         settings.default_file_colour},                                                     // док of доку
        {record("a.\xC3\xA9xt"), "\xC3\xA9xt", ext_not_plain, settings.ext_colour[6]},      // é is 130
        {record("a.\xC3\xA9XT"), "\xC3\xA9XT", ext_not_plain, settings.ext_colour[6]},      // letter case aside
        {record("a.\xD0\xB6"), "\xD0\xB6  ", ext_not_plain, settings.default_file_colour},  // filled to three
        {record("d.\xD0\xB6", 0, ATTR_DIRECTORY), "\xD0\xB6", ext_not_plain, settings.directory_colour},
        {record("\xD0\x96.txt"), "txt", name_not_plain, settings.ext_colour[3]},
        {record("x\x01.t\x02"), "t\x02 ", name_not_plain | ext_not_plain, settings.default_file_colour},
        {record("\xE6\x97\xA5\xE6\x9C\xAC"), "   ", name_not_plain, settings.ext_colour[4]},
    };
    for (const Case& c : cases) {
        Entry e{};
        char name[256 + ext_text_capacity];
        make_entry(c.found, &e, name);
        SCOPED_TRACE(c.found.name);
        EXPECT_STREQ(entry_ext(e), c.ext);
        EXPECT_EQ(e.forms, c.forms);
        EXPECT_TRUE(same(entry_name_colour(e, settings), c.colour));
        // The scan keeps the extension behind its copy of the name.
        ListedEntries entries = scanned({c.found});
        ASSERT_EQ(entries.listed.size(), 1u);
        EXPECT_STREQ(entry_ext(*entries.listed[0]), c.ext);
    }
}

TEST(Scan, NamesInEveryScriptInTheNameOrder) {
    // Code page 437's characters first by code (é 130, ä 132, Ä 142), then
    // the others by code point, all before the end of a shorter name and
    // before ASCII; what shows as '?' sorts as '?'.
    const std::vector<std::string> order = {
        "\xC3\xA9",  "\xC3\xA4",  "\xC3\x84",         "\xD0\xB6", "\xE6\x97\xA5", "?",
        "a\xC3\xA9", "a\xD0\xB6", "a\xE6\x97\xA5",    "a",        "a\x01",        "ab",
        "b",         "B2",        "evil\xE2\x80\xAE",
    };
    test_colours();
    settings.sort_method = sort_by_name;
    std::vector<FindRecord> found;
    for (size_t k = order.size(); k-- > 0;) found.push_back(record(order[k].c_str()));
    EXPECT_EQ(names_of(scanned(found)), order);
}

// An extension of more than three characters is kept whole for the eye;
// the extension order and the extension table see its first three, so the
// order does not depend on the width.
TEST(Scan, LongExtensionsAreKeptWholeAndSortByTheirFirstThree) {
    test_colours();
    std::memcpy(settings.ext_name[2], "JPE", 4);
    settings.sort_method = 2;  // by extension, then by name
    const std::string ext200(200, 'z');
    ListedEntries entries = scanned({
        record("c.jpeg"),
        record("b.jpe"),
        record("a.jpegxl"),
        record("d.\xC3\xA9t\xC3\xA9s"),
        record(("e." + ext200).c_str()),
        record("f.doc\xD0\xB6"),
        record("g.txt"),
    });
    struct Shown {
        const char* name;
        std::string ext;  // shown
        const char* key;  // sorted and coloured by
        uint8_t forms;
    };
    const Shown order[] = {
        {"d", "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9", ext_not_plain | ext_long},  // é sorts first
        {"f", "doc\xD0\xB6", "doc", ext_long},
        {"a", "jpegxl", "jpe", ext_long},
        {"b", "jpe", "jpe", 0},
        {"c", "jpeg", "jpe", ext_long},
        {"g", "txt", "txt", 0},
        {"e", ext200, "zzz", ext_long},
    };
    ASSERT_EQ(entries.listed.size(), std::size(order));
    for (size_t k = 0; k < std::size(order); k++) {
        const Entry& e = *entries.listed[k];
        EXPECT_STREQ(e.name, order[k].name) << k;
        EXPECT_EQ(entry_shown_ext(e), order[k].ext) << k;
        EXPECT_STREQ(entry_ext(e), order[k].key) << k;
        EXPECT_EQ(e.forms, order[k].forms) << k;
        EXPECT_TRUE(entry_has_extension(e));
    }
    EXPECT_TRUE(same(entry_name_colour(*entries.listed[2], settings), settings.ext_colour[2]));
    EXPECT_TRUE(same(entry_name_colour(*entries.listed[4], settings), settings.ext_colour[2]));
}

// The widest name parts (beside an extension and without one) and
// extensions, in terminal columns, found as the matches come.
TEST(Scan, WidestTextsInColumns) {
    struct Case {
        std::vector<const char*> names;
        int name, bare_name, ext;
    };
    const Case cases[] = {
        {{"a.txt", "bb.c"}, 2, 0, 3},
        {{"Documents", ".bashrc", "trailing.", "x.jpeg"}, 1, 9, 4},
        {{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "cafe\xCC\x81"}, 6, 4, 3},  // wide ones two, a mark none
        {{"a.\xE6\x97\xA5\xE6\x9C\xAC", "bad\xFF.t"}, 4, 0, 4},                   // a byte that is no UTF-8: one '?'
        {{"a.   ", "b.c"}, 1, 1, 1},  // a blank extension is none, the blanks that fill one need no room
        {{".", ".."}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<FindRecord> found;
        for (const char* name : c.names) found.push_back(record(name));
        FieldWidths widest = scanned(found).widest;
        EXPECT_EQ(widest.name, c.name) << c.names[0];
        EXPECT_EQ(widest.bare_name, c.bare_name) << c.names[0];
        EXPECT_EQ(widest.ext, c.ext) << c.names[0];
    }
}
