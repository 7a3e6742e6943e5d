// The default settings file read from its statement for the tests
// (default_settings.h).
#include "default_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Codes a number as a letter counted from 'a': 0 gives 'a', 3 gives 'd'.
unsigned char letter(int value) { return static_cast<unsigned char>(value + 97); }

}  // namespace

// Appends bytes in the order of the statement's lines, so moving a line there moves its bytes
// here. The first word of a line serves only to spot a comment.
std::vector<unsigned char> default_settings_bytes() {
    std::vector<unsigned char> bytes;
    std::ifstream in(QLST_TEST_SUPPORT "/default_settings.txt");
    EXPECT_TRUE(in.is_open()) << "no default_settings.txt in " QLST_TEST_SUPPORT;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, coding;
        if (!(words >> name >> coding) || name[0] == '#') continue;
        if (coding == "text") {
            std::string text;
            words >> text;
            // The text takes exactly three bytes, padded with NULs or cut: "ab" becomes 'a', 'b',
            // 0.
            text.resize(3, '\0');
            bytes.insert(bytes.end(), text.begin(), text.end());
            continue;
        }
        int value = 0;
        words >> value;
        if (coding == "plain") {
            bytes.push_back(static_cast<unsigned char>(value));
        } else {
            // Any coding other than "text" and "plain" gives a letter; "pair" adds a second from
            // the next number.
            bytes.push_back(letter(value));
            if (coding == "pair") {
                words >> value;
                bytes.push_back(letter(value));
            }
        }
    }
    EXPECT_EQ(bytes.size(), 82u);
    return bytes;
}
