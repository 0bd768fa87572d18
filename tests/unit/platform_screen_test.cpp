// The screen model's output rules, as the PC console has them.
#include <gtest/gtest.h>

#include "platform/core/screen.hpp"

namespace nimbo {
namespace {

TEST(Screen, OutputRulesPlaceTextAndCursor) {
    struct Case {
        const char* name;
        std::string text;
        int row, col;          // where a marker 'X' printed next lands
        int check_row;
        const char* row_text;  // that row afterwards
    };
    const Case cases[] = {
        {"newline goes to the next row's start", "ab\ncd", 1, 2, 1, "cdX"},
        {"carriage return goes to the row's start", "abc\rZ", 0, 1, 0, "ZXc"},
        {"tab to the next multiple of 8", "a\tb", 0, 9, 0, "a       bX"},
        {"tab at a multiple of 8 moves a full stop", "12345678\tb", 0, 17, 0, "12345678        bX"},
        {"tab past column 72 wraps", std::string(75, '.') + "\t", 1, 0, 1, "X"},
        {"the 80th character wraps at once", std::string(80, 'a'), 1, 0, 1, "X"},
        {"backspace steps back", "abc\b", 0, 2, 0, "abX"},
        {"control characters show nothing", "a\x01\x1b" "b", 0, 2, 0, "abX"},
        {"UTF-8 is one cell", "\xC3\xA9t\xC3\xA9", 0, 3, 0, "\xC3\xA9t\xC3\xA9X"},
        {"a broken sequence shows a stand-in", "a\xC3z", 0, 3, 0, "a\xEF\xBF\xBDzX"},
    };
    for (const Case& c : cases) {
        Screen s(80, 25);
        s.write(c.text);
        EXPECT_EQ(s.cursor_row(), c.row) << c.name;
        EXPECT_EQ(s.cursor_col(), c.col) << c.name;
        s.write("X");
        EXPECT_EQ(s.row_text(c.check_row), c.row_text) << c.name;
    }
}

TEST(Screen, ScrollsAtTheBottomWithTheNewRowInTheCurrentBackground) {
    Screen s(80, 25);
    s.clear(1, 15);
    for (int i = 0; i < 25; ++i) s.write("row " + std::to_string(i) + "\n");
    // 25 newlines on 25 rows: the first row has scrolled away, the cursor is on a fresh last row.
    EXPECT_EQ(s.row_text(0), "row 1");
    EXPECT_EQ(s.row_text(23), "row 24");
    EXPECT_EQ(s.row_text(24), "");
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.at(24, 79), (Cell{U' ', 1, 15}));
    // Writing the very last cell scrolls too.
    s.write(std::string(80, 'z'));
    EXPECT_EQ(s.row_text(23), std::string(80, 'z'));
    EXPECT_EQ(s.at(24, 0).bg, 15u);
}

TEST(Screen, TextTakesTheColoursLatchedAtTheLastClear) {
    Screen s(80, 25);
    s.clear(9, 0);
    s.write("a");
    s.set_text_colors(14, 4);  // colours chosen later do not show until the next clear
    s.clear(1, 15);
    s.write("\tb");
    EXPECT_EQ(s.at(0, 0), (Cell{U' ', 1, 15}));  // the clear filled with the new background
    EXPECT_EQ(s.at(0, 8), (Cell{U'b', 1, 15}));
    EXPECT_EQ(s.at(24, 79).bg, 15u);
}

TEST(Screen, ARowLeftByAClearHoldsItsBlankUntilWrittenAndWhenScrolled) {
    Screen s(80, 25);
    s.clear(9, 0);
    s.move_cursor(3, 0);
    s.write("old text");
    s.clear(1, 15);
    const Screen& seen = s;
    const Cell blank{U' ', 1, 15};
    EXPECT_TRUE(seen.row_cleared(3));
    EXPECT_EQ(seen.at(3, 0), blank);
    EXPECT_EQ(seen.row_cells(3)[79], blank);
    s.at(3, 5) = Cell{U'x', 4, 15};  // one cell written: the rest of the row is the blank, not the old text
    EXPECT_FALSE(seen.row_cleared(3));
    EXPECT_EQ(seen.at(3, 0), blank);
    EXPECT_EQ(seen.row_text(3), "     x");
    s.move_cursor(24, 0);
    s.write("last\n");  // scrolls: rows keep what they hold, cleared or not
    EXPECT_EQ(seen.row_text(2), "     x");
    EXPECT_TRUE(seen.row_cleared(0));
    EXPECT_EQ(seen.row_text(23), "last");
    EXPECT_FALSE(seen.row_cleared(24));
    EXPECT_EQ(seen.row_cells(24)[0], blank);
}

TEST(Screen, ACharacterCutByAClearLeavesNoMarkOnTheNewScreen) {
    Screen s(80, 25);
    s.write("\xc3");  // the first byte of a two-byte character, echoed alone
    s.clear(1, 15);
    s.write("A");
    EXPECT_EQ(s.row_text(0), "A");
}

TEST(Screen, ResizeKeepsWhatFitsAndNeverGoesBelowTheMinimum) {
    Screen s(80, 25);
    s.clear(7, 1);
    s.write("keep");
    s.resize(100, 30);
    EXPECT_EQ(s.row_text(0), "keep");
    EXPECT_EQ(s.at(29, 99).bg, 1u);
    s.resize(40, 10);
    EXPECT_EQ(s.cols(), Screen::min_cols);
    EXPECT_EQ(s.rows(), Screen::min_rows);
    EXPECT_EQ(s.row_text(0), "keep");
}

TEST(Screen, Utf8FitCutsOnACharacterBoundary) {
    EXPECT_EQ(utf8_fit("abc", 5), 3u);
    EXPECT_EQ(utf8_fit("abcdef", 4), 4u);
    EXPECT_EQ(utf8_fit("ab\xC3\xA9", 3), 2u);          // é would be split
    EXPECT_EQ(utf8_fit("\xE2\x96\x80\xE2\x96\x80", 5), 3u);  // ▀▀ keeps one
}

}  // namespace
}  // namespace nimbo
