// The program's name patterns: the matching rules, and the patterns that
// match every name against the walk over many names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/files.h"

TEST(NameMatch, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "A.TXT", true},
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"A*.*", "A", true},
        {"A*.*", "AB", true},
        {"A*.*", "A.TXT", true},
        {"A*.*", "a.b.c", true},
        {"A*.*", "BA", false},
        {"A*.*", "B.A", false},
        {"*.EXE", "x.exe", true},
        {"*.EXE", "x.exe.bak", false},
        {"*.EXE", "xexe", false},
        {"*.EXE", "a.b.EXE", true},
        {"?", "a", true},
        {"?", "", false},
        {"?", "ab", false},
        {"??.C", "ab.c", true},
        {"?", "\xC3\xA9", true},  // one UTF-8 character
        {"??", "\xC3\xA9", false},
        {"?", "\xFF", true},    // one byte that is not UTF-8
        {"??", "\xC3x", true},  // a lone lead byte is a character of its own
        {"[ab]", "a", false},
        {"[ab]", "[AB]", true},
        {"a\\b", "A\\B", true},
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"A.", "A", true},
        {"A.", "AB", false},
        {".", ".", true},
        {".", "a", false},
        {"..", "..", true},
        {"..", ".", false},
        {"readme.txt", "README.TXT", true},
        {"readme.txt", "readme.txt2", false},
        {"readme", "readme.txt", false},
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*a", "bab", false},
        {"*ab", "aaab", true},
        {"", "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// Letter case is equal in every script, by the simple lower-case mapping;
// characters without case, and bytes that are not UTF-8, only equal
// themselves.
TEST(NameMatch, LetterCaseInEveryScript) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"\xD0\x94\xD0\x9E\xD0\x9A\xD0\xA3\xD0\x9C\xD0\x95\xD0\x9D\xD0\xA2*",
         "\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82.txt", true},  // ДОКУМЕНТ*, документ.txt
        {"\xC3\x89T\xC3\x89.DOC", "\xC3\xA9t\xC3\xA9.doc", true},                        // ÉTÉ.DOC, été.doc
        {"\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0.txt", "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.txt", true},  // ёлка, Ёлка
        {"\xCE\x94*", "\xCE\xB4\xCE\xB5", true},                                                 // Δ*, δε
        {"\xC8\xBA", "\xE2\xB1\xA5", true},  // Ⱥ and ⱥ: two bytes and three
        {"?", "\xE2\xB1\xA5", true},
        {"\xC4\xB0", "i", true},                              // İ: its lower-case form is i
        {"\xC4\xB0", "\xC4\xB1", false},                      // but not dotless ı
        {"\xE6\x97\xA5*", "\xE6\x97\xA5\xE6\x9C\xAC", true},  // 日*: no case
        {"\xE6\x97\xA5", "\xE6\x9C\xAC", false},
        {"\xFF*", "\xFF.txt", true},  // a byte that is not UTF-8
        {"\xFF", "\xFE", false},
        {"\xC3", "\xC3\xA9", false},  // a lone lead byte against a character
        {"\xC3*", "\xC3x", true},
        {"*\xC3\x89", "\xC3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(NameMatch, LongNamesStayFast) {
    // Exponential backtracking would not finish this within the test's life.
    std::string name(4000, 'a');
    std::string pattern;
    for (int k = 0; k < 60; k++) pattern += "*a";
    // The name holds no b, so the match must fail, and a matcher that tries every way to share
    // 4000 letters among 60 stars would have to go through them all first.
    EXPECT_FALSE(name_matches((pattern + "b").c_str(), name.c_str()));
    // Without the b, sixty of the letters meet the literal ones and the stars take up the rest.
    EXPECT_TRUE(name_matches(pattern.c_str(), name.c_str()));
    std::string long_name = std::string(250, 'x') + ".txt";
    EXPECT_TRUE(name_matches("*.TXT", long_name.c_str()));
    EXPECT_TRUE(name_matches(long_name.c_str(), long_name.c_str()));
}

TEST(NameMatch, PatternsThatMatchEverything) {
    // Every pattern marked false below needs at least one name here that it does not match, or the
    // final check fails. The empty name does this for "?*", which asks for one character or more.
    // Keep that in mind when removing names or adding patterns.
    const std::vector<std::string> names = {
        "",
        ".",
        "..",
        "a",
        "A.TXT",
        "a.b.c",
        "README",
        "trailing.",
        ".hidden",
        "\xFF",
        "\xC3\xA9",
        "*",
        "?",
        "x.exe",
        std::string(255, 'a'),
        std::string(200, 'a') + ".txt",
    };
    struct Case {
        const char* pattern;
        bool everything;
    };
    // Stars may repeat before the ".*" but not after it: "***.*" matches everything, "*.**" does
    // not.
    const Case cases[] = {
        {"*", true},   {"**", true},  {"*.*", true},   {"**.*", true},   {"***.*", true}, {"", false},
        {".*", false}, {"*.", false}, {"*.**", false}, {"*.*.*", false}, {"?*", false},   {"*?", false},
        {"a*", false}, {"*a", false}, {"*.?", false},  {"?", false},     {".", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pattern_matches_everything(c.pattern), c.everything) << c.pattern;
        bool all = true;
        // Once a name has failed, all stays false and the remaining names are no longer tried.
        for (const std::string& name : names) all = all && name_matches(c.pattern, name.c_str());
        EXPECT_EQ(all, c.everything) << c.pattern << ": the walk disagrees";
    }
}
