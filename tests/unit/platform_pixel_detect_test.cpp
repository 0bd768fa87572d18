/*
 * Checks how charts come to be drawn in pixels or in character cells, together with the two
 * readings beside that choice: the text area's size and the presence of a multiplexer. Terminal
 * replies go in as raw bytes through a KeyDecoder, which yields an answer or nothing, so a
 * malformed reply reaches the chooser just as a missing one does. Override, environment values and
 * answer are all passed as arguments, so the tests need no real terminal.
 */
#include <gtest/gtest.h>

#include "platform/terminal/pixel_detect.hpp"

namespace nimbo::test {
namespace {

// What the key decoder makes of the terminal's bytes: the reply, if they are one.
std::optional<TerminalAnswer> decoded(std::string_view bytes) {
    KeyDecoder d;
    d.feed(bytes);
    // Some rows end in the middle of a sequence, so the decoder is told that the wait is over
    // before it is asked for an answer.
    d.timeout();
    return d.next_answer();
}

// An override of exactly "cells" or "pixels" decides alone, even inside a multiplexer. Otherwise a
// multiplexer means Cells, and after that the answer must list 4 as a whole number behind the
// class: 63;1;2;4 has it, 62;14;24 does not.
TEST(PixelDetect, SixelOnlyFromAttributeFourOutsideAMultiplexer) {
    using enum ChartDisplay;
    struct Case {
        const char* override;
        bool multiplexer;
        std::optional<std::string_view> answer;  // bytes from the terminal
        ChartDisplay want;
    } cases[] = {
        {"", false, "\033[?63;1;2;4;6;9;15;22c", Pixels},
        {"", false, "\033[?62;4c", Pixels},
        {"", false, "\033[?65;4;1c", Pixels},
        {"", false, "\033[?63;1;2;6;9;15;22c", Cells},  // no 4
        {"", false, "\033[?62;14;24;41c", Cells},       // 14, 24 and 41 are other features
        {"", false, "\033[?64;44c", Cells},
        {"", false, "\033[?4c", Cells},                 // the first number is the terminal's class
        {"", false, "\033[?1;2c", Cells},
        {"", false, std::nullopt, Cells},               // no answer in time
        {"", false, "\033[?63;x;4c", Cells},            // not an answer
        {"", false, "\033[?63;4", Cells},
        {"", false, "\033[63;4c", Cells},
        {"", false, "\033[?63;;14c", Cells},
        {"", false, "\033[>41;379;0c", Cells},        // secondary attributes
        {"", false, "\033[4;325;484t", Cells},
        {"", true, "\033[?63;4c", Cells},               // tmux and screen pass no sixel
        {"cells", false, "\033[?63;4c", Cells},
        {"pixels", false, std::nullopt, Pixels},
        {"pixels", true, "\033[?63;1c", Pixels},
        {"auto", false, "\033[?63;4c", Pixels},         // an unknown override is no override
        {"Pixels", false, std::nullopt, Cells},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose_chart_display(c.override, c.multiplexer, c.answer ? decoded(*c.answer) : std::nullopt), c.want)
            << c.override << " " << c.multiplexer << " " << (c.answer ? c.answer->substr(1) : "no answer");
}

// The report gives height before width, while PixelSize takes width first, so 4;325;484 becomes
// {484, 325}. A zero size, a missing number or another leading number gives no size.
TEST(PixelDetect, TextAreaReports) {
    struct Case {
        std::string_view answer;
        std::optional<PixelSize> want;
    } cases[] = {
        {"\033[4;325;484t", PixelSize{484, 325}}, {"\033[4;0;484t", std::nullopt}, {"\033[8;25;80t", std::nullopt},
        {"\033[4;325t", std::nullopt},           {"\033[?4;325;484t", std::nullopt}, {"4;325;484t", std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = decoded(c.answer);
        EXPECT_EQ(r ? text_area_pixels(*r) : std::nullopt, c.want) << c.answer.substr(1);
    }
}

// One sign is enough: a tmux or sty value that is not empty, or a terminal name of the screen or
// tmux family. Empty strings count as unset, and the terminal name may be null.
TEST(PixelDetect, MultiplexersFromTheEnvironment) {
    struct Case {
        const char *tmux, *sty, *term;
        bool want;
    } cases[] = {
        {nullptr, nullptr, "xterm", false}, {"/tmp/tmux-0/default,1,0", nullptr, "xterm", true},
        {nullptr, "1.pts-0.host", "xterm", true}, {nullptr, nullptr, "screen-256color", true},
        {nullptr, nullptr, "tmux-256color", true}, {"", "", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(in_multiplexer(c.tmux, c.sty, c.term), c.want) << (c.term ? c.term : "");
}

}  // namespace
}  // namespace nimbo::test
