/*
 * Drives the forecast menu and its information pages with queued keys and compares the transcript,
 * the colours and the cursor. A run gives 0 when the input ends while a screen is waiting, and -1
 * when the function returns by itself. The menu leaves the cursor as it finds it while the pages
 * hide it, so the order in which screens are opened decides whether a later one shows it.
 */
#include <string>

#include <gtest/gtest.h>

#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

// The text holds a single "\f", at its start, so counting "\f" counts drawings. It has no newline
// at the end, which leaves the cursor right after the question, where the key is echoed.
const std::string kMenu =
    "\f\n\t\t              Forcast Menu\n\n"
    "\t\t        [A] Generalized Forcast.\n"
    "\t\t        [B] Localized Forcast.\n"
    "\t\t        [C] Info on Localized Forcast.\n"
    "\t\t        [D] Cloud Info.\n"
    "\t\t        [E] DataBase Menu.\n"
    "\t\t        [F] Main Menu.\n\n"
    "\t\t           Your Choice...";

// Counts the places where part begins, moving on by one character after each match, so overlapping
// matches count too.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Two tabs lead to column 16. Another 14 spaces put the title at column 30, and 11 spaces put the
// question at column 27, whose 14 characters leave the cursor at column 41.
TEST(ForecastMenu, DrawsInItsColoursAndLeavesTheCursorAlone) {
    for (bool shown : {true, false}) {
        Session s;
        // Set before the run, because the menu must keep whichever state it is given.
        _displaycursor(shown ? 1 : 0);
        EXPECT_EQ(s.run(forcast), 0);  // waiting for a choice when the input ran out
        EXPECT_EQ(s.transcript(), kMenu);
        EXPECT_EQ(s.row(1), std::string(30, ' ') + "Forcast Menu");
        EXPECT_EQ(s.row(8), std::string(24, ' ') + "[F] Main Menu.");
        EXPECT_EQ(s.row(10), std::string(27, ' ') + "Your Choice...");
        EXPECT_EQ(s.screen().cursor_row(), 10);
        EXPECT_EQ(s.screen().cursor_col(), 41);
        EXPECT_EQ(s.cell(1, 30).fg, 10u);
        EXPECT_EQ(s.cell(24, 79).bg, 0u);
        EXPECT_EQ(s.screen().cursor_visible(), shown);
    }
}

TEST(ForecastMenu, FOrLowerCaseFReturnsAndOtherKeysRedraw) {
    for (const char* keys : {"F", "f", "x1\nGzf"}) {
        Session s;
        s.type(keys);
        EXPECT_EQ(s.run(forcast), -1) << keys;
        // The menu is drawn once before each key is read. "x1\nGzf" has six characters, the
        // newline being a key like the others, so five redraws follow the first drawing.
        EXPECT_EQ(count(s.transcript(), "\f"), std::string(keys).size()) << keys;  // one drawing per key
        // The last character is the echoed key that left the menu, so nothing is printed after it.
        EXPECT_EQ(s.transcript().substr(s.transcript().size() - 1), std::string(1, keys[std::string(keys).size() - 1]));
    }
}

TEST(ForecastMenu, LettersInEitherCaseOpenTheirScreens) {
    struct Choice {
        const char* keys;
        const char* shows;
    };
    // No further input is queued, so each chosen screen is left waiting and the run gives 0.
    for (Choice c : {Choice{"a", "\f   Generalized Forcasting Routines.\n"},
                     Choice{"A", "\f   Generalized Forcasting Routines.\n"},
                     Choice{"b", "\f        Localized Forcasting Routines.\n"},
                     Choice{"B", "\f        Localized Forcasting Routines.\n"},
                     Choice{"c", "\f\n\n\n\n    ****************       Version 8.0 South East"},
                     Choice{"C", "\f\n\n\n\n    ****************       Version 8.0 South East"},
                     Choice{"d", "\f                     CIRRUS\n"},
                     Choice{"D", "\f                     CIRRUS\n"}}) {
        Session s;
        s.type(c.keys);
        EXPECT_EQ(s.run(forcast), 0);
        // An exact position is needed here: the menu, one echoed key, then the new screen at once.
        // A redrawn menu in between would move the match further on.
        EXPECT_EQ(s.transcript().find(c.shows), kMenu.size() + 1) << c.keys;  // after the echoed key
    }
}

TEST(ForecastMenu, DatabaseMenuComesBackHereInTheseColours) {
    Session s;
    s.type("aei");  // main menu A, E here, I leaves the database menu
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_EQ(s.transcript().substr(s.transcript().size() - kMenu.size()), kMenu);
    // A single main menu, the one at the start, shows that leaving the database menu returns to
    // the forecast menu and not to the top.
    EXPECT_EQ(count(s.transcript(), "MAIN MENU"), 1u);
    EXPECT_EQ(s.cell(1, 30).fg, 10u);
    EXPECT_EQ(s.cell(1, 30).bg, 0u);
}

TEST(ForecastPages, NoticeHidesTheCursorAndWaitsForOneKey) {
    Session s;
    s.type("k");
    // One key is enough to return, and it is not echoed: the transcript below ends with the
    // notice.
    EXPECT_EQ(s.run(forinfo), -1);
    EXPECT_EQ(s.transcript(),
              "\f\n\n\n\n"
              "    ****************       Version 8.0 South East       ****************\n"
              "    ** This Versions Forcasting Routines are for the Following States **\n"
              "    ** Florida,Georgia,Alabama,N.C & S.C, Mississippi,Tennessee.      **\n"
              "    ** For a Version in your State See the Info Menu.                 **\n"
              "    ***************        Hit Any Key To Continue      ****************\n");
    EXPECT_EQ(s.cell(4, 4).fg, 9u);
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_FALSE(s.screen().cursor_visible());
}

const std::string kCloudPageB =
    "\f                          STRATOCUMULUS\n"
    "These clouds are the roll clouds with flat bases at heights\n"
    "of 3 to 5,000 feet. Generally light gray with darker parts.\n"
    "While showers or snow flurries may fall from darker protions\n"
    "when an altostratus overcast exists above, they threaten more\n"
    "often than produce.\n\n"
    "                          NIMBOSTRATUS\n"
    "These clouds are low, dark and thick, sometimes without shape and\n"
    "with raged edges from which steady rain or snow falls.\n"
    "They are often accompanied by low flying black patches.\n"
    "             Hit Any Key to Continue\n";

TEST(ForecastPages, CloudPagesShowBothInOrderOneKeyEach) {
    Session s;
    s.type("k");
    // A result of 0 shows that the first page does not also use up the key meant for the second.
    // The session with two keys below runs to the end and gives -1.
    EXPECT_EQ(s.run(cldinfoa), 0);  // the one key turns to the second page, which waits
    EXPECT_EQ(s.transcript(),
              "\f                     CIRRUS\n"
              "High clouds 20,000 ft generally white in varied forms\n"
              "often fusing together to form cirrostratus which will give\n"
              "halos without blurring outline of sun or moon.\n\n"
              "                   ALTOCUMULUS\n"
              "Medium-high base above 8,000 often arranged in lines or waves\n"
              "occasional showers are possible, particularly with a cirrus\n"
              "overcast above.\n\n"
              "                  ALTOSTRATUS\n"
              "Medium-high (base above 8,000) flat or striated clouds, similar\n"
              "to thick cirrostratus but low and without halo effect.\n"
              "a steadily darkening cover could produce moderate rain or snow.\n\n"
              "                   CUMULUS\n"
              "Clouds with vertical development and may range from a few scattered\n"
              "puffs to thick billowing concentrations that will lead to\n"
              "Cumulonimbus and severe thunderstorms when tops reach cirrus\n"
              "heights. Tops are often dome-shaped, bases are nearly flat.\n\n"
              "               Hit Any Key to Continue.\n" +
                  kCloudPageB);
    // The second page has replaced the first by now, and its heading starts at column 26.
    EXPECT_EQ(s.cell(0, 26).fg, 10u);
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_FALSE(s.screen().cursor_visible());

    Session both;
    both.type("kk");
    EXPECT_EQ(both.run(cldinfoa), -1);
}

// The cursor is shown at the start, then hidden by the notice or the cloud pages. Going back
// through the menu and into a forecaster must not bring it back.
TEST(ForecastPages, HiddenCursorCarriesIntoTheForecasters) {
    for (const char* keys : {"ckb7\n", "dkkb7\n", "ck" "a1\n29.7\n4\n1\n50\n60\n"}) {
        Session s;
        _displaycursor(1);
        s.type(keys);
        EXPECT_EQ(s.run(forcast), 0) << keys;  // the forecaster waits at its pause
        EXPECT_NE(s.transcript().rfind("Continue"), std::string::npos);
        EXPECT_FALSE(s.screen().cursor_visible()) << keys;
        // Only the third key sequence contains an a, which opens the generalized forecaster on
        // background 0. The other two end in the localized one, on background 1.
        EXPECT_EQ(s.cell(0, 0).bg, std::string(keys).find('a') == std::string::npos ? 1u : 0u) << keys;
    }
}

}  // namespace
}  // namespace nimbo::test
