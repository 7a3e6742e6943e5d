// The shell completions (completions/ of the source tree) against the
// switch tables: each file offers exactly the table's letters and long
// switches, with the values of a switch that takes them from a fixed set,
// and zsh and fish describe each as the table does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "listing/switches.h"

namespace {

using Described = std::vector<std::pair<std::string, std::string>>;

std::string completion_file(const char* name) {
    std::ifstream in(std::string(QLST_COMPLETIONS "/") + name);
    EXPECT_TRUE(in.is_open()) << "no " << name << " in " QLST_COMPLETIONS;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where shell words end: at the ")" of an array, or at the end of a
// command's line (one that a backslash does not continue).
enum class WordsEnd { array, command };

// The words of shell code from a place on, as the shell splits them,
// quotes taken off and nothing expanded.
std::vector<std::string> shell_words(const std::string& text, size_t from, WordsEnd end) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (size_t k = from; k < text.size(); k++) {
        char c = text[k];
        if (c == '\\' && k + 1 < text.size() && text[k + 1] == '\n') {
            k++;
            c = ' ';
        } else if (c == '\'' || c == '"') {
            size_t close = text.find(c, k + 1);
            if (close == std::string::npos) {
                ADD_FAILURE() << "a quote without its end";
                return words;
            }
            word.append(text, k + 1, close - k - 1);
            in_word = true;
            k = close;
            continue;
        }
        bool ends = end == WordsEnd::array ? c == ')' : c == '\n';
        bool blank = c == ' ' || c == '\t' || c == '\n';
        if ((blank || ends) && in_word) {
            words.push_back(word);
            word.clear();
            in_word = false;
        }
        if (ends) return words;
        if (!blank) {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// The words after the first place from a given one on where marker begins
// a word.
std::vector<std::string> words_after(const std::string& text, const std::string& marker, WordsEnd end,
                                     size_t from = 0) {
    for (size_t at = text.find(marker, from); at != std::string::npos; at = text.find(marker, at + 1)) {
        if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n') {
            return shell_words(text, at + marker.size(), end);
        }
    }
    ADD_FAILURE() << "no " << marker;
    return {};
}

std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

Described sorted(Described pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// "name:description" words, as zsh's _describe takes them.
Described split_described(const std::vector<std::string>& words) {
    Described pairs;
    for (const std::string& word : words) {
        size_t colon = word.find(':');
        pairs.emplace_back(word.substr(0, colon), colon == std::string::npos ? "" : word.substr(colon + 1));
    }
    return pairs;
}

// Every other word a description of the one before it.
Described paired(const std::vector<std::string>& words) {
    Described pairs;
    for (size_t k = 0; k + 1 < words.size(); k += 2) pairs.emplace_back(words[k], words[k + 1]);
    return pairs;
}

// The letters in lower case, each with its description.
Described table_letters() {
    Described letters;
    for (const SwitchLetter& letter : switch_letters()) {
        char lower =
            letter.letter >= 'A' && letter.letter <= 'Z' ? static_cast<char>(letter.letter + 32) : letter.letter;
        letters.emplace_back(std::string(1, lower), letter.description);
    }
    return letters;
}

std::vector<std::string> names_of(const Described& pairs) {
    std::vector<std::string> names;
    for (const auto& pair : pairs) names.push_back(pair.first);
    return names;
}

// A long switch as it is completed: its name, or with the "=" its value
// follows at once when it needs one.
std::string completed_name(const LongSwitch& option) {
    return option.takes == LongValue::required ? std::string(option.name) + "=" : option.name;
}

// The long switches as completed, each with its description, and each value
// of a fixed set after the "=" with the value's description.
Described table_long(bool with_values) {
    Described options;
    for (const LongSwitch& option : long_switches()) {
        options.emplace_back(completed_name(option), option.description);
        if (!with_values) continue;
        for (const ColourWhen& value : option.values) {
            options.emplace_back(std::string(option.name) + "=" + value.name, value.description);
        }
    }
    return options;
}

std::vector<std::string> split_blanks(const std::string& text) {
    std::istringstream words(text);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

std::vector<std::string> value_names(const LongSwitch& option) {
    std::vector<std::string> names;
    for (const ColourWhen& value : option.values) names.emplace_back(value.name);
    return names;
}

}  // namespace

TEST(Completions, BashOffersEveryLetterAndLongSwitch) {
    std::string bash = completion_file("qlst.bash");
    std::vector<std::string> letters = names_of(table_letters());
    std::vector<std::string> long_names = names_of(table_long(false));
    EXPECT_EQ(sorted(words_after(bash, "letters=(", WordsEnd::array)), sorted(letters));
    EXPECT_EQ(sorted(words_after(bash, "--*) candidates=(", WordsEnd::array)), sorted(names_of(table_long(true))));
    // After a "-": the letters so, then the long switches without their
    // values; after a "/": the letters so.
    std::vector<std::string> dash = words_after(bash, "-*) candidates=(", WordsEnd::array);
    ASSERT_FALSE(dash.empty());
    EXPECT_EQ(dash[0], "${letters[@]/#/-}");
    dash.erase(dash.begin());
    EXPECT_EQ(sorted(dash), sorted(long_names));
    EXPECT_EQ(words_after(bash, "/*) candidates=(", WordsEnd::array), std::vector<std::string>{"${letters[@]/#//}"});
    // The values after "--color=": compgen -W's words.
    for (const LongSwitch& option : long_switches()) {
        if (option.values.empty()) continue;
        size_t at = bash.find(std::string("$prev == ") + option.name + " ]]");
        ASSERT_NE(at, std::string::npos) << option.name;
        std::vector<std::string> words = words_after(bash, "-W", WordsEnd::command, at);
        ASSERT_FALSE(words.empty()) << option.name;
        EXPECT_EQ(sorted(split_blanks(words[0])), sorted(value_names(option))) << option.name;
    }
}

TEST(Completions, ZshDescribesEveryLetterAndLongSwitch) {
    std::string zsh = completion_file("_qlst");
    EXPECT_EQ(sorted(split_described(words_after(zsh, "letters=(", WordsEnd::array))), sorted(table_letters()));
    // The long switches whose value follows the "=" at once are apart.
    Described offered = split_described(words_after(zsh, "long=(", WordsEnd::array));
    Described value_follows = split_described(words_after(zsh, "long_value=(", WordsEnd::array));
    Described expected_value_follows;
    for (const LongSwitch& option : long_switches()) {
        if (option.takes == LongValue::required)
            expected_value_follows.emplace_back(completed_name(option), option.description);
    }
    EXPECT_EQ(sorted(value_follows), sorted(expected_value_follows));
    offered.insert(offered.end(), value_follows.begin(), value_follows.end());
    EXPECT_EQ(sorted(offered), sorted(table_long(true)));
}

TEST(Completions, FishDescribesEveryLetterAndLongSwitch) {
    std::string fish = completion_file("qlst.fish");
    EXPECT_EQ(sorted(paired(words_after(fish, "for switch in", WordsEnd::command))), sorted(table_letters()));
    // Each "complete" line with a description: a long switch (-l) with the
    // values it offers (-a), or "--" offered as an argument.
    Described offered;
    std::vector<std::pair<std::string, std::vector<std::string>>> values_offered;
    std::istringstream lines(fish);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("complete -c qlst ", 0) != 0) continue;
        std::vector<std::string> words = shell_words(line, 0, WordsEnd::command);
        std::string name, argument, description;
        for (size_t k = 0; k + 1 < words.size(); k++) {
            if (words[k] == "-l") name = "--" + words[k + 1];
            if (words[k] == "-a") argument = words[k + 1];
            if (words[k] == "-d") description = words[k + 1];
        }
        if (description.empty()) continue;
        if (name.empty()) {
            offered.emplace_back(argument, description);
            continue;
        }
        offered.emplace_back(name, description);
        if (!argument.empty()) values_offered.emplace_back(name, sorted(split_blanks(argument)));
    }
    // fish offers a long switch by its name alone, whatever its value.
    Described expected;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected_values;
    for (const LongSwitch& option : long_switches()) {
        expected.emplace_back(option.name, option.description);
        if (!option.values.empty()) expected_values.emplace_back(option.name, sorted(value_names(option)));
    }
    EXPECT_EQ(sorted(offered), sorted(expected));
    EXPECT_EQ(values_offered, expected_values);
}
