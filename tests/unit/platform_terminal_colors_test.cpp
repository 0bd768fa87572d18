/*
 * Runs a table of colours through the foreground and background conversions for terminals of 256,
 * 16, 8 and no colours, first directly and then by way of terminal_palette_color, expecting the
 * same numbers both times.
 */
#include <gtest/gtest.h>

#include "platform/terminal/terminal_colors.hpp"

namespace nimbo {
namespace {

TEST(TerminalColors, PcPaletteAndDirectColoursOnEachKindOfTerminal) {
    struct Case {
        const char* name;
        Color c;
        int colors;
        // Both numbers are -1 where the terminal has no colours.
        int fg;
        // With 8 colours the brightness survives only as bold text; a background has no such flag,
        // so colour 9 expects plain 4 there.
        bool bold;
        int bg;
    };
    // PC colours hold blue in bit 0 and red in bit 2, terminals the reverse: 6 (110) becomes 3
    // (011), and 9 = 8+1 becomes 12 = 8+4. The cube entry is 16 + 36*1 + 6*2 + 3 = 67.
    const Case cases[] = {
        {"blue", 1, 256, 4, false, 4},
        {"brown", 6, 256, 3, false, 3},
        {"light blue", 9, 256, 12, false, 12},
        {"white", 15, 16, 15, false, 15},
        {"light blue on 8 colours is bold blue", 9, 8, 4, true, 4},
        {"yellow on 8 colours is bold brown", 14, 8, 3, true, 3},
        {"palette entry as it is", palette_color(200), 256, 200, false, 200},
        {"palette entry on 16 colours: nearest", palette_color(196), 16, 9, false, 9},
        {"black", rgb_color(0, 0, 0), 256, 16, false, 16},
        {"white", rgb_color(255, 255, 255), 256, 231, false, 231},
        {"grey", rgb_color(128, 128, 128), 256, 244, false, 244},
        {"cube entry", rgb_color(95, 135, 175), 256, 67, false, 67},
        {"no colours", 1, 0, -1, false, -1},
    };
    for (const Case& c : cases) {
        TerminalColor fg = terminal_fg(c.c, c.colors);
        EXPECT_EQ(fg.color, c.fg) << c.name;
        EXPECT_EQ(fg.bold, c.bold) << c.name;
        EXPECT_EQ(terminal_bg(c.c, c.colors), c.bg) << c.name;
        // Worked out once for a whole picture, the colour shows the same; a direct one on 256
        // colours becomes a palette entry.
        Color once = terminal_palette_color(c.c, c.colors);
        EXPECT_EQ(terminal_fg(once, c.colors).color, c.fg) << c.name;
        EXPECT_EQ(terminal_fg(once, c.colors).bold, c.bold) << c.name;
        EXPECT_EQ(terminal_bg(once, c.colors), c.bg) << c.name;
        // A PC colour must not turn into a palette entry, even on 256 colours.
        EXPECT_EQ(is_palette_color(once), is_palette_color(c.c) || (is_rgb_color(c.c) && c.colors >= 256)) << c.name;
    }
}

}  // namespace
}  // namespace nimbo
