// The names a search looks for as one set: names found by their folded
// forms agree with the patterns' own matching, the end rules and names
// taken as they stand included.
#include "platform/files/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/files.h"

namespace {

bool in_set(const NameSet& set, const std::string& name) {
    std::string folded;
    return name_set_matches(set, name.c_str(), name.size(), &folded);
}

}  // namespace

// A set of one pattern matches what the pattern matches, whether it is
// looked up or tested.
TEST(NameSet, OnePatternMatchesAsThePatternDoes) {
    const std::vector<std::string> texts = {
        "readme.txt",
        "README.TXT",
        "README",
        "readme.",
        "a.b.",
        "*.txt",
        "A*.*",
        "*",
        ".",
        "..",
        "x",
        "\xC3\x89t\xC3\xA9",
        "\xC3\xA9T\xC3\x89",
        "\xC8\xBA.c",
        "\xE2\xB1\xA5.C",
        "\xC4\xB0",
        "i",
        "\xFF",
        "\xFF\xC3",
        "\xC3x",
        "K",
        "\xE2\x84\xAA",
        "a\xCC\x81",
        "",
    };
    for (const std::string& pattern : texts) {
        NameSet set;
        name_set_add(&set, pattern, false);
        for (const std::string& name : texts) {
            if (name.empty()) continue;  // a directory holds no empty name
            EXPECT_EQ(in_set(set, name), name_matches(pattern.c_str(), name.c_str())) << pattern << " vs " << name;
        }
    }
}

// An existing entry's name stands for that entry alone: no wildcards, no
// end rules, no other letter case ("Makefile" is not "makefile").
TEST(NameSet, NamesOfExistingEntriesStandForThemAlone) {
    NameSet set;
    name_set_add(&set, "trailing.", true);
    name_set_add(&set, "a*b", true);
    name_set_add(&set, "Makefile", true);
    name_set_add(&set, "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", true);  // Ёлка
    EXPECT_TRUE(in_set(set, "trailing."));
    EXPECT_FALSE(in_set(set, "TRAILING."));
    EXPECT_FALSE(in_set(set, "trailing"));
    EXPECT_TRUE(in_set(set, "a*b"));
    EXPECT_FALSE(in_set(set, "axb"));
    EXPECT_TRUE(in_set(set, "Makefile"));
    EXPECT_FALSE(in_set(set, "makefile"));
    EXPECT_TRUE(in_set(set, "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0"));
    EXPECT_FALSE(in_set(set, "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0"));  // ёлка
}

// Names and patterns together: an entry is in the set when any of them
// matches it.
TEST(NameSet, ManyNamesAndPatterns) {
    NameSet set;
    // Appended: GCC 12 at -O3 warns falsely of an overlap in "f" + std::to_string(k).
    for (int k = 0; k < 20000; k++) name_set_add(&set, std::string("f").append(std::to_string(k)).append(".log"), true);
    name_set_add(&set, "*.JPG", false);
    name_set_add(&set, "notes?.txt", false);
    name_set_add(&set, "README.md", false);
    EXPECT_TRUE(in_set(set, "f0.log"));
    EXPECT_TRUE(in_set(set, "f19999.log"));
    EXPECT_FALSE(in_set(set, "F19999.LOG"));
    EXPECT_FALSE(in_set(set, "f20000.log"));
    EXPECT_TRUE(in_set(set, "readme.MD"));
    EXPECT_TRUE(in_set(set, "photo.jpg"));
    EXPECT_TRUE(in_set(set, "notes1.txt"));
    EXPECT_FALSE(in_set(set, "notes.txt"));
    name_set_add(&set, "*.*", false);
    EXPECT_TRUE(set.everything);
    EXPECT_TRUE(in_set(set, "notes.txt"));
}
