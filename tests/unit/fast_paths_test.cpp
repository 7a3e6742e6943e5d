// The listing's shortcuts give what the general paths give: the packed
// file times of the quarter-hour cache against localtime_r, names of plain
// ASCII against full decoding, patterns that match everything against the
// walk, and runs of characters in the console model against one character
// at a time.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listing/entry.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/console/output.h"
#include "platform/console/presenters.h"
#include "platform/console/test_seam.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/text/charset.h"

namespace {

// Sets TZ for one scope, and puts the previous one back.
struct Zone {
    std::string previous;
    // Kept apart from the text because an unset TZ and an empty one are different settings, and
    // the destructor has to restore the right one.
    bool had;
    explicit Zone(const char* tz) {
        const char* old = std::getenv("TZ");
        had = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (had) previous = old;
        setenv("TZ", tz, 1);
        // localtime_r is not required to look at TZ again by itself, so the change is made known
        // here and once more after the restore.
        tzset();
    }
    ~Zone() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// Packs each time through the cache and plainly; true when the cache took
// its arithmetic path at least once.
bool expect_same_times(const char* tz, const std::vector<int64_t>& times) {
    // One cache serves the whole list, so what one time leaves in it is put to use, or has to be
    // replaced, by the next.
    FileTimeCache cache;
    bool used = false;
    for (int64_t t : times) {
        // The two pairs start out different, so a call that writes nothing shows up as a mismatch.
        uint16_t date = 0, time = 0, plain_date = 1, plain_time = 1;
        pack_file_time_cached(&cache, t, &date, &time);
        used = used || cache.plain;
        pack_file_time(t, &plain_date, &plain_time);
        EXPECT_EQ(date, plain_date) << tz << " at " << t;
        EXPECT_EQ(time, plain_time) << tz << " at " << t;
        // One mismatch is reported, then the rest of the list is skipped to keep the output short.
        if (date != plain_date || time != plain_time) break;
    }
    return used;
}

// Every 13 seconds from two days before the instant to two days after it,
// forward, then backward, then a few at a time in shuffled quarter hours.
std::vector<int64_t> around(int64_t instant) {
    std::vector<int64_t> times;
    // 13 and 29 share no factor with 900, so the steps drift through all positions inside a
    // quarter hour. The backward pass covers only one day on each side.
    for (int64_t t = instant - 2 * 86400; t <= instant + 2 * 86400; t += 13) times.push_back(t);
    for (int64_t t = instant + 86400; t >= instant - 86400; t -= 29) times.push_back(t);
    // Seeding from the instant gives the same times on each run.
    std::mt19937_64 random(static_cast<uint64_t>(instant));
    for (int k = 0; k < 4000; k++) {
        int64_t t = instant - 86400 + static_cast<int64_t>(random() % (2 * 86400));
        // The three times lie from 450 seconds before t to 449 after it, so neighbours in the list
        // may share a quarter hour or fall on both sides of its edge.
        for (int repeat = 0; repeat < 3; repeat++) times.push_back(t + static_cast<int64_t>(random() % 900) - 450);
    }
    return times;
}

bool zone_installed(const char* name) {
    return access((std::string("/usr/share/zoneinfo/") + name).c_str(), R_OK) == 0;
}

}  // namespace

TEST(FastPaths, FileTimeCacheIsLocaltimeAcrossOffsetChanges) {
    struct Case {
        const char* tz;
        std::vector<int64_t> instants;
    };
    // 315532800 is the start of 1980 in UTC and 4354819200 the start of 2108. The subtracted
    // seconds move these to local midnight: 3600 for Berlin, 37800 for Adelaide in summer, 3630
    // for the offset of 1:00:30.
    const Case cases[] = {
        {"UTC", {0, 315532800, 1700000000, 4354819200LL}},
        // Summer time starts and ends; the packed range starts in local time.
        {"Europe/Berlin", {1616893200, 1635642000, 315532800 - 3600, 1000000000}},
        // Half-hour zones, one with summer time, one without; local midnight
        // falls inside a UTC quarter hour nowhere, but the offsets differ.
        {"Australia/Adelaide", {1617467400, 1633192200, 4354819200LL - 37800}},
        {"Asia/Kolkata", {1609439400, 1625077800}},
        {"Asia/Kathmandu", {504901800, 1700000000}},           // +5:30 to +5:45 in 1986
        {"Australia/Lord_Howe", {1617463800, 1633188600}},     // a half hour of summer time
        {"America/St_Johns", {1289097060, 1300000000}},        // changes at 0:01 local, inside a quarter hour
        {"EST5EDT,M3.2.0,M11.1.0", {1615705200, 1636264800}},  // a rule string
        {"XYZ-1:00:30", {1700000000, 315532800 - 3630}},       // an offset with seconds: days start mid-span
    };
    for (const Case& c : cases) {
        Zone zone(c.tz);
        bool used = false;
        // The call stands before "|| used", since the other way round a first success would skip
        // the remaining instants.
        for (int64_t instant : c.instants) used = expect_same_times(c.tz, around(instant)) || used;
        // Without this check the test would also pass if the cache handed each time to the plain
        // path.
        EXPECT_TRUE(used) << c.tz << ": the cache never took its own path";
    }
}

TEST(FastPaths, FileTimeCacheStepsAsideForLeapSecondsAndOutOfRange) {
    // Such zone files are optional, and the C library commonly treats an unknown zone as UTC,
    // where the cache may take its own path and the check below would fail.
    if (zone_installed("right/Europe/Berlin")) {
        // A zone that counts leap seconds: local time is not the time plus
        // an offset, so every time goes to localtime_r.
        Zone zone("right/Europe/Berlin");
        EXPECT_FALSE(expect_same_times("right/Europe/Berlin", around(1483228826)));  // 2016-12-31 23:59:60 UTC
    }
    Zone zone("Europe/Berlin");
    std::vector<int64_t> extremes = {INT64_MIN, INT64_MIN + 1,     -100000000000000LL, -1,       0,
                                     1,         100000000000000LL, INT64_MAX - 1,      INT64_MAX};
    // The loop runs over a copy, because push_back may move the vector's storage while it is being
    // read.
    for (int64_t t : std::vector<int64_t>(extremes)) extremes.push_back(t);  // each twice: the second is a cache hit
    // Only equality counts here, so the result saying whether the cache took its own path is
    // ignored.
    expect_same_times("Europe/Berlin", extremes);
}

TEST(FastPaths, AsciiNamesAreConvertedAsDecodingWould) {
    // Length in bytes and in characters can differ: 254 letters and an é are 256 bytes but 255
    // characters. The last name is built with its length so that the null inside it is kept.
    std::vector<std::string> names = {
        "",
        "a",
        "plain.txt",
        "a\x1b[2Jb",
        "\x01\x1f\x7f",
        "tab\there",
        "caf\xC3\xA9",
        "\xC3\xA9"
        "abc",
        "abc\xFF",
        "\xE2\x82\xAC",
        "bad\xC3",
        "x\xF0\x9F\x98\x80y",
        std::string(255, 'n'),
        std::string(256, 'n'),
        std::string(300, 'n'),
        std::string(254, 'n') + "\xC3\xA9",
        std::string(255, 'n') + "\xC3\xA9",
        std::string("nul\0in", 6),
    };
    std::mt19937 random(7);
    const char alphabet_bytes[] = "aZ.-_ ~\x01\x1b\x7f\x80\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\xFF";
    const std::string alphabet(alphabet_bytes, sizeof alphabet_bytes - 1);
    // Even rounds draw from all 128 ASCII codes, null and controls included. Odd rounds mix in
    // pieces of UTF-8 sequences in random order, so broken ones turn up too.
    for (int k = 0; k < 2000; k++) {
        std::string name;
        size_t length = random() % 40;
        bool ascii = k % 2 == 0;
        for (size_t n = 0; n < length; n++) {
            name += ascii ? static_cast<char>(random() % 128) : alphabet[random() % alphabet.size()];
        }
        names.push_back(name);
    }
    for (const std::string& name : names) {
        char fast[name_capacity + 1];
        size_t fast_count = convert_name(name.data(), name.size(), fast);
        // Every character decoded, the text then cut to the capacity.
        std::string general = text_to_cp437(name.data(), name.size()).substr(0, name_capacity);
        ASSERT_EQ(fast_count, general.size()) << name;
        // One byte more than the count is compared, which checks the terminating null as well.
        EXPECT_EQ(std::string(fast, fast_count + 1), general + '\0') << name;
    }
}

TEST(FastPaths, PatternsThatMatchEverything) {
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
    // "*.*" is expected to take names without a dot too, such as "README", while "*.**" is not.
    const Case cases[] = {
        {"*", true},   {"**", true},  {"*.*", true},   {"**.*", true},   {"***.*", true}, {"", false},
        {".*", false}, {"*.", false}, {"*.**", false}, {"*.*.*", false}, {"?*", false},   {"*?", false},
        {"a*", false}, {"*a", false}, {"*.?", false},  {"?", false},     {".", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pattern_matches_everything(c.pattern), c.everything) << c.pattern;
        // For a pattern marked false, the names must hold at least one that it refuses, or the
        // check of the walk fails. Keep this in mind when adding patterns.
        bool all = true;
        for (const std::string& name : names) all = all && name_matches(c.pattern, name.c_str());
        EXPECT_EQ(all, c.everything) << c.pattern << ": the walk disagrees";
    }
}

TEST(FastPaths, GlyphsOfARunAreTheGlyphsOfEachCode) {
    for (Charset charset : {Charset::utf8, Charset::cp437, Charset::ascii}) {
        Glyphs glyphs;
        build_glyphs(charset, &glyphs);
        unsigned char codes[256];
        std::string expected;
        // The codes run downwards from 255, so a glyph chosen by position instead of by code would
        // come out wrong.
        for (int c = 0; c < 256; c++) {
            codes[c] = static_cast<unsigned char>(255 - c);
            expected.append(glyphs.bytes[255 - c], glyphs.length[255 - c]);
        }
        // Four bytes for each code, the longest a UTF-8 character can be. The returned end tells
        // how much was used.
        std::string out(4 * 256, '\0');
        char* end = encode_glyphs(glyphs, codes, 256, out.data());
        EXPECT_EQ(out.substr(0, static_cast<size_t>(end - out.data())), expected);
    }
}

namespace {

struct Written {
    std::string bytes;
    std::vector<Cell> cells;
    int column;
    int row;
};

// Writes the pieces through the model into a real presenter, by runs or
// one character at a time, and takes what came of it.
Written write_through(bool terminal, int width, int height, const std::vector<std::string>& pieces, bool by_runs) {
    Glyphs glyphs;
    build_glyphs(Charset::utf8, &glyphs);
    Output out;
    // With no descriptor the bytes stay in out.data, where they can be compared.
    out.fd = -1;
    TerminalPresenter terminal_presenter(&out, &glyphs, true);
    PlainPresenter plain_presenter(&out, &glyphs, width);
    Presenter* presenter = terminal ? static_cast<Presenter*>(&terminal_presenter) : &plain_presenter;
    console_model_reset(width, height, presenter);
    for (size_t k = 0; k < pieces.size(); k++) {
        // 37 is odd, so the attribute goes through all 256 values before one repeats. Adjacent
        // pieces therefore differ in colour.
        console.attr = static_cast<unsigned char>(k * 37);
        // One piece in seven starts after a cursor move to a position counted from 1. Piece 10 at
        // width 5 and height 4 goes to column 1, row 3.
        if (k % 7 == 3)
            console_model_move(1 + static_cast<int>(k % static_cast<size_t>(width)),
                               1 + static_cast<int>(k % static_cast<size_t>(height)));
        if (by_runs) {
            console_model_write(pieces[k].data(), pieces[k].size());
        } else {
            // The cast keeps bytes from 0x80 up from turning into negative codes where char is
            // signed.
            for (char c : pieces[k]) console_model_put(static_cast<unsigned char>(c));
        }
    }
    // The presenter has to finish before out.data is copied, so that the closing bytes are part of
    // the comparison.
    presenter->finish(console.column);
    Written written{out.data, {}, console.column, console.row};
    for (int row = 1; row <= height; row++) {
        for (int column = 1; column <= width; column++) written.cells.push_back(console_cell(column, row));
    }
    // The model is global and the presenters are locals of this function, so it must let go of
    // them before they are destroyed. The cells and the cursor are read first, since the reset
    // replaces them.
    console_model_reset(80, 25, nullptr);
    return written;
}

}  // namespace

TEST(FastPaths, RunsInTheConsoleModelAreCharactersOneByOne) {
    std::mt19937 random(11);
    const char alphabet_bytes[] = "abc XYZ\xC4\xB3\xFA\x01\x1b\x07\x08\n\r";  // and the zero at its end
    // The whole sizeof is used, unlike in the names test, so the terminating null becomes one of
    // the characters.
    const std::string alphabet(alphabet_bytes, sizeof alphabet_bytes);
    for (bool terminal : {true, false}) {
        for (int width : {1, 2, 5, 12, 80}) {
            // Lengths one below, at and one above the width test the wrap at the last column. At
            // width 1 the first of these is an empty piece.
            std::vector<std::string> pieces = {"",
                                               "x",
                                               std::string(static_cast<size_t>(width) - 1, 'a'),
                                               std::string(static_cast<size_t>(width), 'b'),
                                               std::string(static_cast<size_t>(width) + 1, 'c'),
                                               "\n\r",
                                               "ab\bcd\rq\x07z"};
            for (int k = 0; k < 300; k++) {
                std::string piece;
                // Up to three full rows and one character more, so that one run can wrap several
                // times and scroll the four rows.
                size_t length = random() % (3 * static_cast<size_t>(width) + 2);
                // Each third piece uses just the first seven characters, "abc XYZ", giving long
                // printable runs. The others are broken up by control characters and high codes.
                for (size_t n = 0; n < length; n++) piece += alphabet[random() % (k % 3 == 0 ? 7 : alphabet.size())];
                pieces.push_back(piece);
            }
            Written runs = write_through(terminal, width, 4, pieces, true);
            Written each = write_through(terminal, width, 4, pieces, false);
            EXPECT_EQ(runs.bytes, each.bytes) << (terminal ? "terminal" : "plain") << " width " << width;
            // This has to stop the test on a difference, because the loop below indexes both lists
            // with the same k.
            ASSERT_EQ(runs.cells.size(), each.cells.size());
            for (size_t k = 0; k < runs.cells.size(); k++) {
                EXPECT_EQ(runs.cells[k].ch, each.cells[k].ch) << "cell " << k;
                EXPECT_EQ(runs.cells[k].attr, each.cells[k].attr) << "cell " << k;
            }
            EXPECT_EQ(runs.column, each.column);
            EXPECT_EQ(runs.row, each.row);
        }
    }
}

TEST(FastPathsDeathTest, EndingTheProcessFlushesTheConsoleAndTheStreams) {
    // Writable arrays, because mkstemp puts the real name in place of the X's.
    char console_path[] = "/tmp/qlst-end-console-XXXXXX";
    char stream_path[] = "/tmp/qlst-end-stream-XXXXXX";
    int console_fd = mkstemp(console_path);
    int stream_fd = mkstemp(stream_path);
    ASSERT_GE(console_fd, 0);
    ASSERT_GE(stream_fd, 0);
    // Only the name of this file is needed, as the child opens it again by path. The console's
    // descriptor stays open because the child writes through it.
    close(stream_fd);
    // The block runs in a child process, so ending the process there leaves this one alive to read
    // the two files.
    EXPECT_EXIT(
        {
            ConsoleSetup setup;
            setup.kind = PresenterKind::plain;
            setup.width = 20;
            setup.height = 5;
            setup.output_fd = console_fd;
            console_setup(setup);
            write_text("held in the console");
            FILE* stream = std::fopen(stream_path, "w");
            std::fputs("held in a stream", stream);
            end_process(7);
        },
        testing::ExitedWithCode(7), "");
    auto contents = [](const char* path) {
        std::string text;
        if (FILE* f = std::fopen(path, "r")) {
            char buffer[256];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    };
    // The newline was not in the written text: ending the process also ends the unfinished line.
    EXPECT_EQ(contents(console_path), "held in the console\n");
    // The child does not close or flush the stream itself, so this text arrives only if
    // end_process flushes it.
    EXPECT_EQ(contents(stream_path), "held in a stream");
    close(console_fd);
    unlink(console_path);
    unlink(stream_path);
}

TEST(FastPaths, SortByKeyBytesIsTheStableSortOfTheComparison) {
    std::mt19937 random(5);
    const char letters[] = "aAbBzZ_ 1~\x80\xE1.";
    const char* const exts[] = {"", "C", "c", "TXT", "txt", "Tx", "\202A", "EXE", "   "};
    std::vector<std::string> names;
    std::vector<const char*> ext_of;
    std::vector<int64_t> sizes;
    for (int k = 0; k < 30000; k++) {
        std::string name;
        // A quarter of the names repeat an earlier one, some with letters raised to capitals, so
        // that ties and near ties are common.
        if (k > 0 && random() % 4 == 0) {
            name = names[random() % names.size()];  // equal, or equal but for letter case
            for (char& c : name)
                if (random() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        } else {
            // A third of the names share 4 to 12 leading letters, so the order often depends on
            // characters further in.
            if (random() % 3 == 0) name = std::string("sharedprefix").substr(0, 4 + random() % 9);
            for (unsigned n = 1 + random() % 5; n > 0; n--) name += letters[random() % (sizeof letters - 1)];
        }
        names.push_back(name);
        ext_of.push_back(exts[random() % std::size(exts)]);
        // Just 50 different values, from -5 to 44, make many equal sizes. One in eight is then
        // replaced by a 32-bit value shifted by at most 31, which stays below 2^63.
        int64_t size = static_cast<int64_t>(random() % 50) - 5;
        if (random() % 8 == 0) size = static_cast<int64_t>(random()) << (random() % 32);
        sizes.push_back(size);
    }
    std::vector<SortItem> items;
    // The pointers are taken only after names has stopped growing, since a reallocation would move
    // the strings and leave earlier pointers dangling.
    for (size_t k = 0; k < names.size(); k++) items.push_back({names[k].c_str(), ext_of[k], sizes[k]});
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{40}, size_t{1000}, items.size()}) {
        for (int method : {1, 2, 3}) {
            // The order by the comparison alone: text orders put later finds
            // first among equals, sizes keep the order found.
            std::vector<uint32_t> expected(count);
            // A stable sort keeps equals in their starting order, so the start decides the ties.
            // Three equal items come out as 2, 1, 0 for methods 1 and 2, and as 0, 1, 2 for method
            // 3.
            for (size_t k = 0; k < count; k++) expected[k] = static_cast<uint32_t>(method == 3 ? k : count - 1 - k);
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                if (method == 3) return items[a].size < items[b].size;
                return compare_two_keys(items[a].name, items[b].name, items[a].ext, items[b].ext, method == 1 ? 1 : 0) <
                       0;
            });
            // With the ties settled only one order is right, so the index lists are compared
            // whole.
            EXPECT_EQ(sorted_order(items.data(), count, method), expected) << "count " << count << " method " << method;
        }
    }
}
