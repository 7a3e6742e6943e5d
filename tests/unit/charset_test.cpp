// The output character sets: which one a locale calls for, the glyphs of
// each code in each, and the glyphs of a run against those of each code.
#include "platform/text/charset.h"

#include <gtest/gtest.h>

#include <string>

// A codeset name may come with or without its hyphen, and a name that is neither UTF-8 nor code
// page 437, the empty one included, falls back to ASCII.
TEST(Charsets, FromCodesetNames) {
    struct Case {
        const char* name;
        Charset charset;
    };
    const Case cases[] = {{"UTF-8", Charset::utf8},
                          {"utf8", Charset::utf8},
                          {"CP437", Charset::cp437},
                          {"IBM437", Charset::cp437},
                          {"ANSI_X3.4-1968", Charset::ascii},
                          {"ISO-8859-1", Charset::ascii},
                          {"", Charset::ascii}};
    for (const Case& c : cases) EXPECT_EQ(charset_for_codeset(c.name), c.charset) << c.name;
}

TEST(Charsets, GlyphsOfEachCharset) {
    struct Case {
        Charset charset;
        int code;
        const char* bytes;
    };
    // Code page 437 sends codes from 128 up as their own byte but turns 0, 1, 27 and 127 into '?',
    // while UTF-8 has a picture for 1, 27 and 127 and a blank for 0. ASCII keeps the shape of
    // lines where it can: 196 gives '-', 179 '|', and corners and joins '+'.
    const Case cases[] = {
        {Charset::utf8, 'A', "A"},      {Charset::utf8, 196, "\u2500"}, {Charset::utf8, 250, "\u00b7"},
        {Charset::utf8, 225, "\u00df"}, {Charset::utf8, 1, "\u263a"},   {Charset::utf8, 127, "\u2302"},
        {Charset::utf8, 0, " "},        {Charset::utf8, 27, "\u2190"},  {Charset::cp437, 'A', "A"},
        {Charset::cp437, 196, "\xc4"},  {Charset::cp437, 255, "\xff"},  {Charset::cp437, 1, "?"},
        {Charset::cp437, 27, "?"},      {Charset::cp437, 127, "?"},     {Charset::cp437, 0, "?"},
        {Charset::ascii, 'A', "A"},     {Charset::ascii, 196, "-"},     {Charset::ascii, 179, "|"},
        {Charset::ascii, 194, "+"},     {Charset::ascii, 193, "+"},     {Charset::ascii, 218, "+"},
        {Charset::ascii, 250, "."},     {Charset::ascii, 223, "#"},     {Charset::ascii, 225, "?"},
        {Charset::ascii, 7, "?"},       {Charset::ascii, 127, "?"},
    };
    for (const Case& c : cases) {
        Glyphs g;
        build_glyphs(c.charset, &g);
        // The stored length bounds the string, so a wrong length fails as well as wrong bytes: 196
        // in UTF-8 must be exactly the three bytes E2 94 80.
        EXPECT_EQ(std::string(g.bytes[c.code], g.length[c.code]), c.bytes) << c.code;
    }
}

// A terminal would obey a control byte instead of drawing it, and the cursor would no longer be
// where the console model has it.
TEST(Charsets, NoDrawnCellIsEverAControlByte) {
    for (Charset charset : {Charset::utf8, Charset::cp437, Charset::ascii}) {
        Glyphs g;
        build_glyphs(charset, &g);
        for (int code = 0; code < 256; code++) {
            // A glyph of no bytes would pass the loop below unchecked.
            ASSERT_GE(g.length[code], 1);
            for (int k = 0; k < g.length[code]; k++) {
                // Unsigned, since UTF-8 bytes from 128 up could otherwise be negative and count as
                // below 32.
                unsigned char b = static_cast<unsigned char>(g.bytes[code][k]);
                EXPECT_FALSE(b < 32 || b == 127) << code;
            }
        }
    }
}

TEST(Charsets, GlyphsOfARunAreTheGlyphsOfEachCode) {
    for (Charset charset : {Charset::utf8, Charset::cp437, Charset::ascii}) {
        Glyphs glyphs;
        build_glyphs(charset, &glyphs);
        unsigned char codes[256];
        std::string expected;
        for (int c = 0; c < 256; c++) {
            // Codes run downwards, 255 first and 0 last, so output that followed the position
            // instead of the code would differ.
            codes[c] = static_cast<unsigned char>(255 - c);
            expected.append(glyphs.bytes[255 - c], glyphs.length[255 - c]);
        }
        // Room for four bytes per code, the longest a UTF-8 character gets.
        std::string out(4 * 256, '\0');
        char* end = encode_glyphs(glyphs, codes, 256, out.data());
        // Only the part before the returned end counts; the rest is still zero filling.
        EXPECT_EQ(out.substr(0, static_cast<size_t>(end - out.data())), expected);
    }
}
