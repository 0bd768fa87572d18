// Stored text as shown: UTF-8 kept, other bytes and controls as code page 437 characters.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/cp437.hpp"

namespace nimbo {
namespace {

TEST(StoredText, ShowsUtf8AsItIsAndOtherBytesAsCodePage437) {
    struct Case {
        std::string bytes, shown;
    };
    const Case cases[] = {
        {"Rising 30.15", "Rising 30.15"},
        {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8C\xA7", "café — 🌧"},  // valid UTF-8, 2 to 4 bytes
        {"caf\x82", "café"},
        {"5\xF8" "F", "5°F"},
        {"\x81" "ber", "über"},
        {"\xFF\xB0\xDB", "\u00A0░█"},
        {"a\x01\tb\n\x1F\x7F", "a☺○b◙▼⌂"},              // controls as their glyphs
        {"\xC2\x85", "┬à"},                              // U+0085 is a control too
        {"\xC2\xA0", "\u00A0"},                          // the first character after them is kept
        {"\xC3", "├"},                                   // cut short at the end
        {"\xC3(", "├("},                                 // cut short by another character
        {"\xE2\x82", "Γé"},
        {"\xC0\xAF", "└»"},                              // overlong
        {"\xED\xA0\x80", "φáÇ"},                         // a surrogate
        {"\xF4\x90\x80\x80", "⌠ÉÇÇ"},                    // above U+10FFFF
        {"\x80\xBF", "Ç┐"},                              // stray continuation bytes
        {"\x82" "\xC3\xA9", "éé"},                       // both kinds side by side
    };
    for (const Case& c : cases) EXPECT_EQ(shown_text(c.bytes), c.shown) << testing::PrintToString(c.bytes);
}

TEST(StoredText, EveryByteAloneShowsAsOnePrintableCharacter) {
    for (int b = 1; b < 256; ++b) {
        std::string shown = shown_text(std::string(1, static_cast<char>(b)));
        char32_t c = cp437_char(static_cast<unsigned char>(b));
        EXPECT_TRUE(c >= 0xA0 || (c >= 0x20 && c < 0x7F)) << "byte " << b;
        EXPECT_EQ(shown.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : 3u) << "byte " << b;
    }
}

TEST(StoredText, FittingFormShowsTheSameInTheFewestBytes) {
    struct Case {
        std::string text;
        std::size_t max_bytes;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"éééééabcd", 9, "\x82\x82\x82\x82\x82" "abcd"},           // UTF-8 takes 14
        {"☺☻♥", 3, "\x01\x02\x03"},                               // controls' glyphs
        {"a\tb", 3, "a\tb"},                                      // shown as the tab's glyph anyway
        {"a\tb", 2, std::nullopt},
        {"€☺☺☺☺☺☺", 9, "\xE2\x82\xAC\x01\x01\x01\x01\x01\x01"},  // no code page 437 euro: mixed
        {"€€€", 8, std::nullopt},
        {"Ô", 2, "\xC3\x94"},                                     // only UTF-8
        // Bytes that would read together as one UTF-8 character: one of the two goes as UTF-8.
        {"├ö", 2, std::nullopt},                                   // C3 94 reads as Ô
        {"├ö", 3, "\xC3\xC3\xB6"},
        {"┬¡", 3, "\xC2\xC2\xA1"},                                 // C2 AD reads as a soft hyphen
        {"┬Ç", 2, "\xC2\x80"},                                     // U+0080 is a control: shown as the glyphs
        {"Γöÿ", 3, std::nullopt},                                  // E2 94 98 reads as ┘
        {"Γöÿ", 4, "\xCE\x93\x94\x98"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = fitting_form(c.text, c.max_bytes);
        EXPECT_EQ(got, c.bytes) << c.text << " in " << c.max_bytes;
        if (got) {
            EXPECT_EQ(shown_text(*got), shown_text(c.text)) << c.text;
        }
    }
}

}  // namespace
}  // namespace nimbo
