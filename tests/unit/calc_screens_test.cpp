/*
 * Plays typed keys to the utility menu and its calculators and checks what is left on the screen.
 * Each test queues its input in a Session, runs a screen function or the whole program, and then
 * reads rows, colours, cursor and transcript. In these tests run gives 0 when the input gives out
 * while a screen still waits, and -1 when the function returns by itself. The screen shows only
 * the last state, so the number of redraws is counted in the transcript.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calc.hpp"
#include "platform/console.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

// Index in this list is the screen row: the title is row 1 and the prompt row 13. The texts are
// compared character for character, spelling and leading blanks included.
const std::vector<std::string> kMenu = {
    "",
    "                            Utility Menu",
    "",
    "                     [A] Fahrenheit to Celcius.",
    "                     [B] Celcius to Fahrenheit.",
    "                     [C] Centimeters to Inches.",
    "                     [D] Inches to Centimeters.",
    "                     [E] Wind Chill.",
    "                     [F] Dew Point.",
    "                     [G] Temperature Humidity Index.",
    "                     [H] DataBase Menu.",
    "                     [I] Main Menu.",
    "",
    "                         Your Choice...",
};

// The menu as left after the key that was read at its prompt.
std::vector<std::string> menu_after(char key) {
    // A copy, so that kMenu stays as it is for the other tests. The key is echoed in the case it
    // was typed.
    auto menu = kMenu;
    menu.back() += key;
    return menu;
}

std::vector<std::string> rows(Session& s, std::size_t n) {
    std::vector<std::string> out;
    // Reads only the top n rows, so text below them goes unnoticed unless the caller checks the
    // next row too.
    for (std::size_t r = 0; r < n; ++r) out.push_back(s.row(static_cast<int>(r)));
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count as well.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(UtilityMenu, DrawsInBlackAndLightBlueWithTheCursorAfterThePrompt) {
    for (bool cursor : {false, true}) {
        Session s;
        // Leaves colours unlike the menu's own 0 and 9, so the checks below can pass only if the
        // menu sets them itself. The cursor is tried both shown and hidden.
        s.run([cursor] {
            _setbkcolor(15);
            _settextcolor(1);
            _displaycursor(cursor ? 1 : 0);
        });
        s.type("?");  // redraws; then the input ends
        EXPECT_EQ(s.run(conv), 0);
        EXPECT_EQ(rows(s, kMenu.size()), kMenu);
        EXPECT_EQ(s.row(static_cast<int>(kMenu.size())), "");
        EXPECT_EQ(count(s.transcript(), "Utility Menu"), 2u);
        // The corners and a cell just past the prompt show that the colours cover the whole 25 by
        // 80 screen, not only the cells with text.
        for (auto [r, c] : {std::pair{0, 0}, {3, 21}, {13, 40}, {24, 79}}) {
            EXPECT_EQ(s.cell(r, c).bg, 0u) << r << "," << c;
            EXPECT_EQ(s.cell(r, c).fg, 9u) << r << "," << c;
        }
        EXPECT_EQ(s.screen().cursor_row(), 13);
        // The prompt is 25 blanks and 14 characters, so the cursor stands in column 39, right
        // after it.
        EXPECT_EQ(s.screen().cursor_col(), 39);
        EXPECT_EQ(s.screen().cursor_visible(), cursor);  // left as the caller had it
    }
}

TEST(UtilityMenu, LettersInEitherCaseOpenTheirScreens) {
    const struct {
        const char* keys;  // the letter, the numbers, the key for the pause
        const char* title;
    } cases[] = {
        {"a1\nx", " This will Change Fahrenheit to Celcius."},
        {"B1\nx", " This will Change Celcius to Fahrenheit"},
        {"c1\nx", "      This will Convert Centimeters to Inches."},
        {"D1\nx", "      This will Convert Inches to Centimeters."},
        {"e1\n1\nx", "This will show Wind Chill Temperature."},
        {"f1\n1\nx", "Dew Point Calculator."},
        {"g1\n1\nx", "This Will Calculate the Effective Temperature."},
    };
    for (const auto& c : cases) {
        Session s;
        // The i is queued last, for the menu: it gets there only if the calculator takes its
        // numbers and exactly one key for the pause.
        s.type(c.keys).type("i");
        EXPECT_EQ(s.run(conv), -1) << c.keys;
        // Nothing left over means that each calculator asked for as many replies as the case
        // supplies: one number for A to D, two for E to G.
        EXPECT_EQ(s.backend().pending_events(), 0u) << c.keys;
        EXPECT_EQ(count(s.transcript(), c.title), 1u) << c.keys;
        // Drawn once at the start and once on return from the calculator; i leaves without another
        // drawing.
        EXPECT_EQ(count(s.transcript(), "Utility Menu"), 2u) << c.keys;
        EXPECT_EQ(rows(s, kMenu.size()), menu_after('i')) << c.keys;
        EXPECT_EQ(s.cell(1, 28).fg, 9u) << c.keys;
    }
}

TEST(UtilityMenu, OtherKeysOnlyRedraw) {
    Session s;
    s.type("1j\n").press(kEscape).type(" I");
    EXPECT_EQ(s.run(conv), -1);
    EXPECT_EQ(count(s.transcript(), "Utility Menu"), 6u);
    EXPECT_EQ(count(s.transcript(), "This"), 0u);
    // Checked separately because this title is the one without the word "This".
    EXPECT_EQ(count(s.transcript(), "Dew Point Calculator"), 0u);
}

TEST(UtilityMenu, ComesBackFromTheDatabaseMenuRedrawn) {
    Session s;
    // H, then I leaves the database menu and I the utility menu. (Should the database menu
    // return at once, the last I is left over.)
    s.type("hii");
    // The number of keys left over is not checked here, since it depends on whether the database
    // menu waits for a key.
    EXPECT_EQ(s.run(conv), -1);
    EXPECT_EQ(count(s.transcript(), "Utility Menu"), 2u);
    EXPECT_EQ(rows(s, kMenu.size()), menu_after('i'));
    // The colours are checked again because the database menu may have changed them in between.
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_EQ(s.cell(1, 28).fg, 9u);
}

TEST(UtilityMenu, OpensFromMainMenuCAndIGoesBack) {
    Session s;
    s.type("c");
    // Both runs of the program end with 0, so the screen has to tell whether the utility menu or
    // the main menu was waiting when the input ended.
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_EQ(rows(s, kMenu.size()), kMenu);
    EXPECT_EQ(s.cell(1, 28).bg, 0u);
    EXPECT_EQ(s.cell(1, 28).fg, 9u);

    Session back;
    back.type("ci");
    EXPECT_EQ(back.run_program(), 0);
    EXPECT_EQ(back.row(1), "                                 MAIN MENU");
    // The main menu has to set its own 15 and 1 again after the utility menu's 0 and 9.
    EXPECT_EQ(back.cell(1, 33).bg, 15u);
    EXPECT_EQ(back.cell(1, 33).fg, 1u);
}

TEST(Calculators, ShowInTheMenuColoursAndWaitForAKey) {
    Session s;
    // Without a key for the pause the calculator never returns, so its text is still there to read
    // instead of a redrawn menu.
    s.type("e30\n20\n");  // no key for the pause: the input ends there
    EXPECT_EQ(s.run(conv), 0);
    EXPECT_EQ(s.text(),
              "This will show Wind Chill Temperature.\n"
              "Enter Current Temperature in Degrees F.\n"
              "30\n"
              "Enter Wind Speed in M.P.H.\n"
              "20\n"
              "Wind chill Temperature is    4.00\n"
              "Hit Any Key to Continue.");
    EXPECT_EQ(s.cell(5, 0).fg, 9u);
    EXPECT_EQ(s.cell(5, 0).bg, 0u);
    // A cell far from the text, to show that the background is filled there too.
    EXPECT_EQ(s.cell(20, 70).bg, 0u);
    // The pause line is row 6 and ends with a line break, which puts the cursor at the start of
    // row 7.
    EXPECT_EQ(s.screen().cursor_row(), 7);
    EXPECT_EQ(s.screen().cursor_col(), 0);
}

// typed holds only the replies, because expect_screens adds the key for the pause. rows lists the
// screen from the top, echoed replies included.
struct ScreenCase {
    void (*screen)();
    const char* typed;
    std::vector<std::string> rows;
};

void expect_screens(const std::vector<ScreenCase>& cases) {
    for (const auto& c : cases) {
        Session s;
        s.type(c.typed).type("x");
        // The screen function is run directly, without the menu, so its text is not cleared by a
        // redraw after it returns.
        EXPECT_EQ(s.run(c.screen), -1) << c.typed;
        EXPECT_EQ(s.backend().pending_events(), 0u) << c.typed;
        EXPECT_EQ(rows(s, c.rows.size()), c.rows) << c.typed;
        // The row below the expected ones must be empty, or extra output would go unnoticed.
        EXPECT_EQ(s.row(static_cast<int>(c.rows.size())), "") << c.typed;
    }
}

TEST(Calculators, PrintTheirTextsAndResults) {
    // Replies may have leading blanks or an exponent. In "30 -5" the second number is already
    // waiting on the line, so the wind prompt is followed at once by the result with no echoed row
    // between. Values wider than 7 characters push the text after them to the right.
    expect_screens({
        {fahr, "100\n",
         {" This will Change Fahrenheit to Celcius.", " Enter Fahrenheit Number to Convert:", "100",
          " 100.00 Fahrenheit is   37.78 Celcius", "  Hit Any Key to Continue"}},
        {cel, "37\n",
         {" This will Change Celcius to Fahrenheit", " Enter Celcius Number...", "37",
          "  37.00 Celcius is   98.60 Fahrenheit", "  Hit Any Key to Continue"}},
        {cen, "1e10\n",
         {"      This will Convert Centimeters to Inches.", "      Please Enter the Centimeters...", "1e10",
          "10000000000.00 Centimeters is 3936999936.00 Inches.", "  Hit Any Key to Continue"}},
        {inc, "  12\n",
         {"      This will Convert Inches to Centimeters.", "     Please Enter the Number of Inches.", "  12",
          "  12.00 Inches is   30.48 Centimeters.", "  Hit Any Key to Continue."}},
        {chill, "30 -5\n",
         {"This will show Wind Chill Temperature.", "Enter Current Temperature in Degrees F.", "30 -5",
          "Enter Wind Speed in M.P.H.", "Wind chill Temperature is   30.00", "Hit Any Key to Continue."}},
        {dew, "90\n30\n",
         {"Dew Point Calculator.", "Enter Temperature in Degrees F.", "90", "Enter Relitive Humidity.", "30",
          "The Dew Point is   54.30", "Hit Any Key to Continue."}},
        {thix, "70\n59\n",
         {"This Will Calculate the Effective Temperature.", "This is NOT the FEELS LIKE TEMPERATURE...",
          "Enter the Temperature in Degrees F", "70", "Enter the Relitive Humidity.", "59",
          "The Temperature Humidity Index is   61.95", "",
          "Reading in the range of 70 is where few people will", "feel uncomfortable.",
          "Readings in the range of over 75 about 1/2 of the people", " will feel uncomfortable.",
          "Readings of over 79 most all people will feel uncomfortable.",
          "Readings of over 84 will effect work efficiency, and readings",
          "Over 92 are EXTREME DANGER and Heat Exhaustion or Stroke.", "",
          "            Hit Any Key to Continue."}},
    });
}

TEST(Calculators, SayWhenAReplyIsNotANumber) {
    // A sign or a point alone is not a number either. After a bad reply no result is printed and
    // no further question asked, and the humidity index screen also leaves out its notes on the
    // readings. The pause still comes, and takes the x that expect_screens adds.
    expect_screens({
        {fahr, "abc\n",
         {" This will Change Fahrenheit to Celcius.", " Enter Fahrenheit Number to Convert:", "abc",
          "That is not a number.", "  Hit Any Key to Continue"}},
        {inc, "-\n",
         {"      This will Convert Inches to Centimeters.", "     Please Enter the Number of Inches.", "-",
          "That is not a number.", "  Hit Any Key to Continue."}},
        {chill, "cold\n",  // nothing more is asked
         {"This will show Wind Chill Temperature.", "Enter Current Temperature in Degrees F.", "cold",
          "That is not a number.", "Hit Any Key to Continue."}},
        {dew, "80\nhumid\n",
         {"Dew Point Calculator.", "Enter Temperature in Degrees F.", "80", "Enter Relitive Humidity.", "humid",
          "That is not a number.", "Hit Any Key to Continue."}},
        {thix, "80\n.\n",
         {"This Will Calculate the Effective Temperature.", "This is NOT the FEELS LIKE TEMPERATURE...",
          "Enter the Temperature in Degrees F", "80", "Enter the Relitive Humidity.", ".",
          "That is not a number.", "            Hit Any Key to Continue."}},
    });
}

}  // namespace
}  // namespace nimbo::test
