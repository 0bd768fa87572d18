// The menu runner: a table's colours, cursor and lines, one letter in any case per choice, and
// the leaving letter.
#include <gtest/gtest.h>

#include <string>

#include "platform/menu.hpp"
#include "platform/tools.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

std::string ran;
int shown = 0;
void show_count() { printf("shown %d\n", ++shown); }

constexpr MenuLine kLines[] = {{"Test Menu\n"}, {nullptr, show_count}, {"  Your Choice..."}};
constexpr MenuChoice kChoices[] = {{'A', [] { ran += 'a'; }}, {'B', [] { ran += 'b'; }}};

TEST(Menu, RunsEachChosenLetterAndLeavesOnItsLetter) {
    struct Case {
        const char* keys;
        int cursor;
        const char* ran;
        int shown;
    };
    const Case cases[] = {
        {"aBx", 1, "ab", 3},  // a letter in either case; x is the leaving letter
        {"q?X", 0, "", 3},    // unknown keys show the menu again
        {"bbbx", -1, "bbb", 4},
    };
    for (const Case& c : cases) {
        Session s;
        ran.clear();
        shown = 0;
        _displaycursor(0);
        s.type(c.keys);
        s.run([&] { run_menu(Menu{.background = 4, .text = 14, .cursor = c.cursor, .lines = kLines, .choices = kChoices, .leave = 'X'}); });
        EXPECT_EQ(ran, c.ran) << c.keys;
        EXPECT_EQ(shown, c.shown) << c.keys;
        EXPECT_EQ(s.row(0), "Test Menu") << c.keys;
        EXPECT_EQ(s.row(2), "  Your Choice..." + std::string(1, c.keys[std::string(c.keys).size() - 1])) << c.keys;
        EXPECT_EQ(s.cell(0, 0).bg, 4u) << c.keys;
        EXPECT_EQ(s.cell(0, 0).fg, 14u) << c.keys;
        EXPECT_EQ(s.screen().cursor_visible(), c.cursor == 1) << c.keys;  // -1 leaves it hidden
        EXPECT_EQ(s.backend().pending_events(), 0u) << c.keys;
    }
}

}  // namespace
}  // namespace nimbo::test
