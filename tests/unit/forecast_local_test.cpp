/*
 * Checks the forecast chosen by a cloud code and a wind code, first in the lookup itself and then
 * through the screens that ask for the two codes. The screen tests queue all their input before
 * the run, then compare the transcript, where "\f" marks a cleared screen, and some of them the
 * cells left on the screen. A run gives -1 when the input lets the function finish, and 0 when the
 * input ends while it still waits for a key.
 */
#include <string>

#include <gtest/gtest.h>

#include "forecast/forecast.hpp"
#include "forecast/local_table.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

// One pair of codes and the two lines it must give. The newline at the end of each line is part of
// the text compared.
struct Row {
    std::int16_t cloud, wind;
    const char* summer;
    const char* winter;
};

// Every row as it must read, typos and spacing included.
const Row kRows[] = {
    {1, 1, "May - October... Fair and Cool\n",
           "Nov - April .... Increasing high cloudiness.\n"},
    {1, 2, "May - October... High Clouds.\n",
           "Nov - April .... Cloudy and often milder.\n"},
    {1, 3, "May-October... Increasing clouds and possible showers.\n",
           "November-April... Increasing clouds and occasonal rain.\n"},
    {1, 4, "May-October... Increasing clouds possible showers.\n",
           "November-April... Increasing clouds with occasional rain.\n"},
    {1, 5, "May-October... Increasing clouds possible showers.\n",
           "November-April... Increasing high clouds and milder.\n"},
    {1, 6, "May-October...Increasing clouds and possible showers.\n",
           "November-April...Increasing high clouds / milder.\n"},
    {1, 7, "May-October... Fair.\n",
           "November-April... Fair and often cold.\n"},
    {1, 8, "May-October... Fair and cool.\n",
           "November-April...Fair and cold.\n"},
    {2, 1, "May-October...Slow Clearing and cooler.\n",
           "November-April...Clearing, colder, and windy.\n"},
    {2, 2, "May-October...Increasing clouds and possible showers.\n",
           "November-April... Increasing clouds and often rain.\n"},
    {2, 3, "May-October...Increasing clouds possible showers.\n",
           "November-April...Increasing clouds rain and mild.\n"},
    {2, 4, "May-October...Cloudy probably showers.\n",
           "November-April...Increasing clouds and rain, mild.\n"},
    {2, 5, "May-October...Cloudy with possible light showers.\n",
           "November-April...Increasing clouds, rain and mild.\n"},
    {2, 6, "May-October...Cloudy, possible thunderstorms.\n",
           "November-April...Decreasing clouds often cooler.\n"},
    {2, 7, "May-October...High cloudiness.\n",
           "November-April...Slow clearing and cooler.\n"},
    {2, 8, "May-October...Clearing and cooler.\n",
           "November-April...Clearing, colder and windy.\n"},
    {3, 1, "May-October...Clearing and cooler.\n",
           "November-April...Clearing, Windy and colder.\n"},
    {3, 2, "May-October...Continued Cloudy .\n",
           "November-April...Increasing cloudy and often rain.\n"},
    {3, 3, "May-October...Increaseing clouds possible showers.\n",
           "November-April...Increasing clouds rain or sleet.\n"},
    {3, 4, "May-October...Increasing clouds possible showers.\n",
           "November-April...Increasing clouds rain and mild.\n"},
    {3, 5, "May-October...INcreasing clouds possible showers.\n",
           "November-April...Increasing clouds, rain and mild.\n"},
    {3, 6, "May-October...Continued cloudy.\n",
           "November-April...Slow clearing and often colder.\n"},
    {3, 7, "May-October...Continued cloudy.\n",
           "November-April... Slow Clearing and colder.\n"},
    {3, 8, "May-October...Clearing and cooler.\n",
           "November-April...Clearing windy and colder.\n"},
    {4, 1, "May-October...Slow clearing becoming fair.\n",
           "November-April...Clearing, colder and gusty.\n"},
    {4, 2, "May-October...Probable  showers then clearing.\n",
           "November-April...Frequent Showers.\n"},
    {4, 3, "May-October...Probably Showers slow clearing.\n",
           "November-April...Frequent showers.\n"},
    {4, 4, "May-October...Frequent Thunderstorms.\n",
           "November-April...Probable showers, milder.\n"},
    {4, 5, "May-October...Frequent Thunderstorms.\n",
           "November-April... Possible showers, clearing and milder.\n"},
    {4, 6, "May-October...Probably Showers.\n",
           "November-April...Possible showers then clearing.\n"},
    {4, 7, "May-October...Probably showers.\n",
           "November-April...Probably Showers then clearing & colder.\n"},
    {4, 8, "May-October...Clearing becoming fair.\n",
           "November-April...Probably showers, then clearing and colder.\n"},
    {5, 1, "May-October...Clearing becoming fair.\n",
           "November-April...Slow clearing colder.\n"},
    {5, 2, "May-October...Slow clearing.\n",
           "November-April...Increasing clouds rain and wind.\n"},
    {5, 3, "May-October...Slow Clearing.\n",
           "November-April...Increasing clouds rain and wind.\n"},
    {5, 4, "May-October...Slow clearing.\n",
           "November-April...Occasional showers.\n"},
    {5, 5, "May-October...Slow clearing and warmer.\n",
           "November-April...Occasional showers often colder.\n"},
    {5, 6, "May-October...Slow clearing.\n",
           "November-April...Occasional showers often colder.\n"},
    {5, 7, "May-October...Clearing becoming fair.\n",
           "November-April...Clearing and colder.\n"},
    {5, 8, "May-October...Clearing becoming fair.\n",
           "November-April...Clearing & colder.\n"},
    {6, 1, "May-October...Clearing and cooler.\n",
           "November-April...Decreasing storm, windy and cold.\n"},
    {6, 2, "May-October...Slowly decreasing rain.\n",
           "November-April...Decreasing storm slow clearing.\n"},
    {6, 3, "May-October...Slowly decreasing rain.\n",
           "November-April...Decreasing storm slow clearing.\n"},
    {6, 4, "May-October...Rain windy becoming showery.\n",
           "November-April...Continued rain and sleet.\n"},
    {6, 5, "May-October...Slowly decreasing rain.\n",
           "November-April...Decreasing storm, slow clearing.\n"},
    {6, 6, "May-October...Slowly decreasing rain.\n",
           "November-April...Decreasing storminess, clearing.\n"},
    {6, 7, "May-October...Rain ending, clearing.\n",
           "November-April...Decreasing showers, clearing and colder.\n"},
    {6, 8, "May-October...Slow clearing and cooler.\n",
           "November-April...Slow Clearing, cooler and windy.\n"},
};

// Goes through the six cloud codes and eight wind codes, 48 pairs in all. Some neighbours differ
// by very little: 5/2 and 5/3 have the same winter line, and their summer lines differ in one
// capital letter.
TEST(LocalTable, EveryPairOfCodesHasItsOwnTwoLines) {
    for (const Row& r : kRows) {
        const LocalForecast* f = local_forecast(r.cloud, r.wind);
        // The pointer is dereferenced below, so a null has to end the test here.
        ASSERT_NE(f, nullptr) << r.cloud << "/" << r.wind;
        // The text alone cannot prove that the right entry was found: 6/2 and 6/3 have identical
        // summer and winter lines. Comparing the codes in the entry tells such pairs apart.
        EXPECT_EQ(f->cloud, r.cloud);
        EXPECT_EQ(f->wind, r.wind);
        // Compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
        EXPECT_STREQ(f->summer, r.summer) << r.cloud << "/" << r.wind;
        EXPECT_STREQ(f->winter, r.winter) << r.cloud << "/" << r.wind;
    }
}

// Cloud code 7 is on the menu for a clear sky but has no entry in the table, because the screen
// answers it without a lookup. The other values lie just outside the valid ranges or at the ends
// of the 16-bit range.
TEST(LocalTable, CodesOutsideTheListsHaveNoForecast) {
    for (std::int16_t cloud : {0, 7, 8, 9, -1, -32768, 32767}) EXPECT_EQ(local_forecast(cloud, 3), nullptr) << cloud;
    // Cloud 2 is valid here, and wind 3 in the loop above, so each null is due to the one code
    // being varied.
    for (std::int16_t wind : {0, 9, -1, -32768}) EXPECT_EQ(local_forecast(2, wind), nullptr) << wind;
}

// Everything the forecaster prints before its first answer.
const std::string kCloudPrompt =
    "        Localized Forcasting Routines.\n\n"
    "Please Enter Number of Most Prominent Cloud Type.\n\n"
    "   1. Cirrus.\n   2. Altocumulus.\n   3. Altostratus.\n   4. Cumulus.\n   5. Stratocumulus.\n"
    "   6. Nimbostratus.\n   7. No Clouds, or less than 30 percent Coverage.\n";
// Kept apart from the cloud prompt because the tests need it alone: a clear sky must not show it,
// and codes without a forecast leave it as the last screen.
const std::string kWindPrompt =
    "Now Enter Wind Direction ( FROM ) If No Wind Use West.\n"
    "   1. North.\n   2. NorthEast.\n   3. East.\n   4. SouthEast.\n   5. South.\n   6. SouthWest.\n"
    "   7. West.\n   8. NorthWest\n";

// Follows one complete answer, cloud 2 and wind 3, through three cleared screens to the table's
// 2/3 lines.
TEST(Local, ShowsTheRowOnAClearedScreenInItsColours) {
    Session s;
    // The two numbers are read as lines and the k is the key that ends the pause. The numbers are
    // echoed in the transcript but the k is not, so the pause text comes last.
    s.type("2\n3\nk");
    EXPECT_EQ(s.run(local), -1);
    EXPECT_EQ(s.transcript(), "\f" + kCloudPrompt + "2\n\f" + kWindPrompt + "3\n\fFORCAST:\n" +
                                  "May-October...Increasing clouds possible showers.\n"
                                  "November-April...Increasing clouds rain and mild.\n"
                                  " Hit Any Key to Continue\n");
    EXPECT_EQ(s.row(0), "FORCAST:");
    // The heading takes row 0 and the two forecast lines rows 1 and 2, each ending in its own
    // newline, so the pause text lands on row 3.
    EXPECT_EQ(s.row(3), " Hit Any Key to Continue");
    EXPECT_EQ(s.cell(0, 0).fg, 7u);
    EXPECT_EQ(s.cell(0, 0).bg, 1u);
    // Nothing is printed in the bottom right corner, so its colour shows that the clearing filled
    // the whole screen with the background and not just the cells under the text.
    EXPECT_EQ(s.cell(24, 79).bg, 1u);
}

// The answer follows the echoed 7 after a single clear, with no wind prompt between them. No key
// is queued after the 7, so the run ends at the pause and gives 0.
TEST(Local, ClearSkyAnswersAtOnceWithoutAskingTheWind) {
    Session s;
    s.type("7\n");
    EXPECT_EQ(s.run(local), 0);  // waits for the key
    EXPECT_EQ(s.transcript(), "\f" + kCloudPrompt + "7\n\f" +
                                  "If the sky is Clear or less than 30 percent Cloud Cover\n"
                                  "No Change for 12-36 Hours.\n"
                                  "               Hit Any key to Continue.\n");
}

// When either code is outside its list, both questions are still asked but no new screen is opened
// for a forecast. The pause text is printed straight under the wind reply and still takes one key,
// so the run finishes with -1.
TEST(Local, CodesOutsideTheListsEndUnderTheTypedWind) {
    // The first three pairs have a cloud code outside the list and a valid wind; the last two have
    // a valid cloud and a wind on either side of 1 to 8.
    for (const char* answers : {"0\n3\n", "8\n3\n", "-2\n5\n", "1\n0\n", "6\n9\n"}) {
        Session s;
        s.type(answers).type("k");
        EXPECT_EQ(s.run(local), -1) << answers;
        // Takes what follows the first newline, which is the wind reply with its own newline:
        // "0\n3\n" gives "3\n", just as it is echoed after the prompt.
        std::string wind = std::string(answers).substr(std::string(answers).find('\n') + 1);
        // Cutting at the last "\f" leaves the final screen. A forecast would have cleared the
        // screen once more, and the text from there would no longer begin with the wind prompt.
        EXPECT_EQ(s.transcript().substr(s.transcript().rfind('\f')), "\f" + kWindPrompt + wind + " Hit Any Key to Continue\n")
            << answers;
    }
}

// Starts from the forecast menu to show that a bad reply leaves later keys in step. The b opens
// this forecaster and "cloudy" is the reply to the cloud question.
TEST(Local, ReplyThatIsNotANumberGivesNoForecastAndAnswersNoLaterScreen) {
    Session s;
    s.type("bcloudy\nkf");  // the wind read stops at the same reply; the pause takes k, the menu f
    // A result of -1 means that the f reached the menu. Had the wind question taken the remaining
    // keys as its reply, none would be left for the pause and the menu.
    EXPECT_EQ(s.run(forcast), -1);
    // The pause text comes directly after the wind prompt with no echoed reply between them, so
    // the wind question took no new input.
    EXPECT_NE(s.transcript().find("cloudy\n\f" + kWindPrompt + " Hit Any Key to Continue\n"), std::string::npos);
}

}  // namespace
}  // namespace nimbo::test
