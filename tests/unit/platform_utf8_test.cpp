// One UTF-8 rule for every reader: the decoder, and the screen model, key decoder, stored-text
// check and plain-output filter that read through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/cp437.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/utf8.hpp"
#include "platform/terminal/visible_controls.hpp"

namespace nimbo {
namespace {

// What the decoder makes of bytes fed one at a time, a cut byte fed again: each character in
// UTF-8, U+FFFD for each stretch of bytes that makes none, and a character left open at the end
// dropped.
std::string decoded(std::string_view bytes) {
    Utf8Decoder d;
    std::string out;
    for (unsigned char b : bytes) {
        switch (d.feed(b)) {
        case Utf8Decoder::more: break;
        case Utf8Decoder::done: append_utf8(out, d.character()); break;
        case Utf8Decoder::invalid: out += "\xEF\xBF\xBD"; break;
        case Utf8Decoder::cut:
            out += "\xEF\xBF\xBD";
            if (d.feed(b) == Utf8Decoder::done) append_utf8(out, d.character());
            else if (!d.pending()) out += "\xEF\xBF\xBD";
            break;
        }
    }
    return out;
}

struct Row {
    const char* what;
    std::string bytes;
    std::string text;     // what is read: U+FFFD (EF BF BD) for what is no character
    std::size_t first;    // utf8_char_length of the bytes: the valid character they start with
};
const std::string R = "\xEF\xBF\xBD";
const Row kRows[] = {
    {"letters", "ab", "ab", 1},
    {"two bytes", "\xC3\xA9" "x", "\xC3\xA9" "x", 2},
    {"three bytes", "\xE2\x82\xAC", "\xE2\x82\xAC", 3},
    {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 4},
    {"the last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 4},
    {"the least of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80", 3},
    {"a stray continuation byte", "\x80" "b", R + "b", 0},
    {"C0 and C1 start nothing", "\xC0\xAF\xC1\x81", R + R + R + R, 0},
    {"F5 and above start nothing", "\xF5\xFF", R + R, 0},
    {"an overlong three-byte form", "\xE0\x80\xAF", R, 0},
    {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", R, 0},
    {"a surrogate", "\xED\xA0\x80", R, 0},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", R, 0},
    {"cut short by a letter", "\xE2\x82" "a", R + "a", 0},
    {"cut short by another lead byte", "\xC3\xC3\xA9", R + "\xC3\xA9", 0},
    {"cut off at the end", "z\xE2\x82", "z", 1},
};

TEST(Utf8, OneRuleForEveryReader) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(decoded(r.bytes), r.text);
        EXPECT_EQ(utf8_char_length(r.bytes), r.first);

        // The screen model shows the same characters (a cut-off character shows nothing yet).
        Screen screen(80, 25);
        screen.write(r.bytes);
        EXPECT_EQ(screen.row_text(0), r.text);

        // The key decoder types the same bytes, a key for each.
        KeyDecoder keys;
        keys.feed(r.bytes);
        keys.timeout();
        std::string typed;
        while (auto k = keys.next_key()) typed += static_cast<char>(k->ch);
        EXPECT_EQ(typed, r.text);

        // Stored text keeps valid characters and shows every other byte as code page 437.
        std::string shown = shown_text(r.bytes);
        EXPECT_EQ(shown.starts_with(r.bytes.substr(0, r.first)), true);
        if (r.first == r.bytes.size()) {
            EXPECT_EQ(shown, r.bytes);
        }
    }
}

TEST(Utf8, DecodesTheSameWhereverTheBytesAreSplit) {
    for (const Row& r : kRows) {
        for (std::size_t cut = 0; cut <= r.bytes.size(); ++cut) {
            Screen screen(80, 25);
            screen.write(r.bytes.substr(0, cut));
            screen.write(r.bytes.substr(cut));
            EXPECT_EQ(screen.row_text(0), r.text) << r.what << ", split at " << cut;
        }
    }
}

TEST(Utf8, FirstCharacterSaysHowManyBytesMakeNone) {
    struct Case {
        std::string bytes;
        std::size_t size;
        bool valid;
    };
    const Case cases[] = {
        {"A", 1, true},          {"\xC3\xA9", 2, true},  {"\x80\x80", 1, false},
        {"\xE0\x80\xAF", 3, false},  // the whole overlong form
        {"\xE2\x82" "a", 2, false},  // the bytes before the letter
        {"\xF0\x9F\x98", 3, false},  // cut off at the end
    };
    for (const Case& c : cases) {
        Utf8Char got = first_utf8_char(c.bytes);
        EXPECT_EQ(got.size, c.size) << c.bytes;
        EXPECT_EQ(got.valid, c.valid) << c.bytes;
    }
    EXPECT_EQ(first_utf8_char("\xE2\x82\xAC").ch, U'€');
}

// A text in a column's width: cut after a whole character, padded with blanks, a run of bytes
// that is no character one column (as it shows, U+FFFD).
TEST(Utf8, TextInAWidthCountsCharacters) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* fitted;
        std::size_t count;  // the characters in the whole text
    };
    const Case cases[] = {
        {"NW", 4, "NW  ", 2},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t", 3},            // é is one column, never cut inside
        {"\xE2\x86\x92\xE2\x86\x92\xE2\x86\x92", 3, "\xE2\x86\x92\xE2\x86\x92\xE2\x86\x92", 3},
        {"a\x80" "b", 3, "a\x80" "b", 3},                // a stray continuation byte is one column
        {"\xE2\x86", 2, "\xE2\x86 ", 1},                   // a cut-off character too
        {"", 2, "  ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_in_width(c.text, c.width), c.fitted) << c.text;
        EXPECT_EQ(utf8_count(c.text), c.count) << c.text;
    }
}

}  // namespace
}  // namespace nimbo
