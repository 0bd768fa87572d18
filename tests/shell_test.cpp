/*
 * Runs the whole program on an in-memory console with its keys queued beforehand, then checks the
 * screen it left: the main menu's text, colours and cursor, and the exit status.
 */
#include <gtest/gtest.h>

#include "shell/shell.hpp"
#include "shell/tools.hpp"
#include "tests/harness.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo::test {
namespace {

TEST(MainMenu, ShowsHeadingAndChoicesInItsColours) {
    Session s;
    s.type("?");  // redraws; then the input ends
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_EQ(s.row(1), "                                 MAIN MENU");
    EXPECT_EQ(s.row(3), "            Current DataBase:             DataBase Records: 0");
    EXPECT_EQ(s.row(5), "                         [A] Forcast Menu.");
    EXPECT_EQ(s.row(11), "                         [G] Exit Program.");
    EXPECT_EQ(s.row(13), "                            Your Choice...");
    EXPECT_EQ(s.cell(0, 0).bg, 15u);
    EXPECT_EQ(s.cell(5, 25).fg, 1u);
    EXPECT_TRUE(s.screen().cursor_visible());
    // The 14 characters of the prompt start at column 28, so the cursor waits at 28 + 14 = 42,
    // right behind them.
    EXPECT_EQ(s.screen().cursor_row(), 13);
    EXPECT_EQ(s.screen().cursor_col(), 42);
}

TEST(MainMenu, GEndsWithStatusZeroAndCursorShown) {
    Session s;
    s.type("g");
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.backend().pending_events(), 0u);
}

}  // namespace
}  // namespace nimbo::test
