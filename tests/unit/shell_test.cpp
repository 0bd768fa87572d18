/*
 * These tests script key presses into a Session, run a screen or the whole program in it, and then
 * compare the drawn cells, the transcript and the clock with expected values. Keys are queued
 * before the run starts, or set to arrive later through the backend. A run of the program ends
 * when G is chosen or the input runs out. The transcript holds a form feed for each clear, which
 * lets the helpers pick out one drawn page or count how often a menu appeared.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "shell/shell.hpp"
#include "platform/tools.hpp"
#include "tests/support/harness.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// The lines of the part of the transcript drawn after the n-th clear.
std::vector<std::string> page(const std::string& transcript, int n) {
    // Each pass moves to just after the next form feed, so n = 0 gives the text before the first
    // clear. The n-th clear has to exist: a failed find returns npos, and npos + 1 wraps to 0, the
    // start of the transcript. The caller therefore asserts the number of clears first.
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = transcript.find('\f', at) + 1;
    // On the last page the second find returns npos, and substr cuts the huge length down to the
    // end of the text.
    std::string text = transcript.substr(at, transcript.find('\f', at) - at);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Lines keep their newline and the rest after the last one is added too, so "a\nb" gives "a\n"
    // and "b", and a text ending in a newline gives an empty last entry. The checks on line
    // lengths and on the unfinished last line depend on this.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start + 1));
    lines.push_back(text.substr(start));
    return lines;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Splash, ShowsItsLinesInLightBlueOnBlackAndPausesWithoutReadingKeys) {
    Session s;
    s.type("k");
    std::int32_t took = 0;
    s.run([&] {
        std::int32_t start = nimbo::clock();
        start_screen();
        took = nimbo::clock() - start;
    });
    EXPECT_EQ(s.row(0), "");
    EXPECT_EQ(s.row(3), "                 ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    EXPECT_EQ(s.row(4), "                |    Welcome to Quorvalind's Nimbolarium     |");
    EXPECT_EQ(s.row(5), "                |          Version 8.0 South East            |");
    EXPECT_EQ(s.row(6), s.row(3));
    EXPECT_EQ(s.row(7), "");
    // Sixteen blanks, the bar in column 16 and four more blanks put the W in column 21.
    EXPECT_EQ(s.cell(4, 21), (Cell{U'W', 9, 0}));
    EXPECT_EQ(s.cell(24, 79).bg, 0u);
    EXPECT_FALSE(s.screen().cursor_visible());
    // The two readings differ by exactly speed, so the key already waiting did not cut the pause
    // short.
    EXPECT_EQ(took, speed);
    // The key may still be in the backend or already moved to the console's own queue, so the two
    // are added.
    EXPECT_EQ(s.backend().pending_events() + Console::get().keys().size(), 1u);  // the key still waits
}

TEST(MainMenu, ShowsHeadingAndChoicesInItsColours) {
    Session s;
    s.type("?");  // redraws; then the input ends at the prompt
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_EQ(s.row(1), "                                 MAIN MENU");
    EXPECT_EQ(s.row(3), "            Current DataBase:             DataBase Records: 0");
    EXPECT_EQ(s.row(4), "        " + std::string(63, '~'));
    const char* choices[] = {"[A] Forcast Menu.", "[B] DataBase Menu.", "[C] Utilities Menu.",
                             "[D] About This Program.", "[E] Screen Saver.", "[F] Chart Data.",
                             "[G] Exit Program."};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.row(5 + i), std::string(25, ' ') + choices[i]);
    EXPECT_EQ(s.row(12), "");
    EXPECT_EQ(s.row(13), "                            Your Choice...");
    for (int r : {0, 5, 13, 24}) EXPECT_EQ(s.cell(r, 0).bg, 15u) << r;
    EXPECT_EQ(s.cell(5, 25), (Cell{U'[', 1, 15}));
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.screen().cursor_row(), 13);
    // The prompt has 28 blanks and 14 characters, so the cursor rests in column 42, right after
    // the dots.
    EXPECT_EQ(s.screen().cursor_col(), 42);
}

TEST(MainMenu, KeysWithoutAnEntryAndReturningScreensOnlyRedrawIt) {
    Session s;
    s.type("1\n\x1bhz");  // a digit, Enter, Escape, letters without an entry
    // If the scan code were taken for a letter, the program would end here and the count of menus
    // below would be too small.
    s.press(cursor_key(scan::Home));  // scan code 71 would be 'G'
    s.press(function_key(1));
    s.type("ci");  // a screen that returns: the menu is drawn in its own colours again
    EXPECT_EQ(s.run_program(), 0);
    // One first drawing, then one for each of the five typed characters, the Home key and the
    // function key, and one after the utility menu returns. The i is used up by that menu and adds
    // none.
    EXPECT_EQ(count(s.transcript(), "MAIN MENU"), 1 + 8);
    EXPECT_EQ(s.cell(0, 0).bg, 15u);
    EXPECT_EQ(s.cell(1, 33).fg, 1u);
}

TEST(MainMenu, LowerCaseLettersActAsCapitalsWhateverTheLocale) {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before the
    // locale changes.
    std::string saved = old ? old : "C";
    // In Turkish the capital of 'i' is a dotted I, which the C library cannot give as one byte.
    if (!std::setlocale(LC_CTYPE, "tr_TR.UTF-8")) GTEST_SKIP() << "no Turkish locale installed";
    Session s;
    s.type("cig");  // the utility menu and back, then the end
    int status = s.run_program();
    // The locale belongs to the whole process, so it is put back before later tests can run under
    // it.
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count(s.transcript(), "MAIN MENU"), 2);
    EXPECT_EQ(count(s.transcript(), "Utility Menu"), 1);
}

TEST(MainMenu, KeyTypedDuringTheSplashIsTheFirstChoice) {
    Session s;
    s.backend().press_later(1, key_for_byte('g'));  // arrives while the splash pauses
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_EQ(count(s.transcript(), "MAIN MENU"), 1);
    EXPECT_EQ(s.backend().pending_events(), 0u);
}

TEST(MainMenu, GEndsWithStatusZeroInTheStartUpModeWithTheCursorShown) {
    Session s;
    top = 3;  // records entered and not saved do not stop it
    s.type("g");
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.cell(0, 0), (Cell{U' ', 7, 0}));
    EXPECT_EQ(s.text(), "");
}

// Sets TZ for one scope and puts the earlier state back at its end. The C library reads the
// variable again at tzset, so both changes are followed by that call.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        // Kept apart from the text so that a variable that was unset is removed again instead of
        // being left empty.
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    std::string old_;
};

TEST(Info, FramedLinesOfSeventyTwoBytesAndTheLocalTime) {
    TimeZone utc("UTC");
    Session s;
    s.backend().wall = 1'700'000'000;  // Tue Nov 14 22:13:20 2023 UTC
    s.type("dx");
    EXPECT_EQ(s.run_program(), 0);
    // Clears: splash, menu, information page, splash, menu.
    ASSERT_EQ(count(s.transcript(), "\f"), 5);
    // The third clear starts the information page. The x that leaves it brings the splash and menu
    // counted above.
    std::vector<std::string> lines = page(s.transcript(), 3);
    ASSERT_GE(lines.size(), 12u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "\n");
    EXPECT_EQ(lines[5], "         ****************** Quorvalind's Nimbolarium ******************\n");
    std::size_t time_line = 0;
    for (std::size_t i = 5; i < lines.size(); ++i)
        if (lines[i].find("Current Time") != std::string::npos) time_line = i;
    ASSERT_GT(time_line, 6u);
    // A full line is 9 blanks, 62 framed characters and the newline, 72 bytes in all, so the
    // closing stars are at 69 and 70. The time line has no closing stars, which is why the loop
    // stops before it.
    for (std::size_t i = 5; i < time_line; ++i) {
        EXPECT_EQ(lines[i].size(), 72u) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 9), std::string(9, ' '));
        if (i > 5) {
            EXPECT_EQ(lines[i].substr(9, 2), "**");
            EXPECT_EQ(lines[i].substr(69), "**\n");
        }
    }
    EXPECT_EQ(lines[time_line - 1], "         **" + std::string(58, ' ') + "**\n");
    EXPECT_EQ(lines[time_line], "         **     Current Time & Date :   Tue Nov 14 22:13:20 2023\n");
    EXPECT_EQ(lines[time_line + 1], "    " "     **" + std::string(58, ' ') + "**\n");
    EXPECT_EQ(lines[time_line + 2], "         **                 MASH A Key DUDE !!! :^}                  **\n");
    EXPECT_EQ(lines[time_line + 3], "         " + std::string(62, '*'));
    // The bottom frame has no newline, so it is the last entry and nothing follows it on the page.
    EXPECT_EQ(lines.size(), time_line + 4);
}

TEST(Info, ScreenColoursAndTheSplashAgainAfterTheKey) {
    Session s;
    s.type("d");
    s.backend().press_later(1, key_for_byte('x'));
    std::int32_t splash_at = 0;
    s.run([&] {
        info();
        splash_at = nimbo::clock();
    });
    EXPECT_FALSE(s.screen().cursor_visible());
    EXPECT_EQ(s.row(4), "                |    Welcome to Quorvalind's Nimbolarium     |");  // splash shown last
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_GE(splash_at, speed);
}

}  // namespace
}  // namespace nimbo::test
