/*
 * Drives the search menu and its quick, exact-date and listing screens with typed keys and checks
 * what they draw. A test makes a Session, fills the month in cat and top through load_days, queues
 * keys with type and then runs a screen. transcript() gives the output with a form feed for each
 * clear, and pages() cuts it there to count and compare screens. A result of -1 from run is taken
 * to mean that the screen returned by itself instead of waiting for more input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// A month of the given dates; each day's other fields are told apart by its index.
void load_days(const std::vector<const char*>& dates) {
    for (std::size_t i = 0; i < dates.size(); ++i) {
        int n = static_cast<int>(i);
        // Index 2 gives high 72, low -5, humidity 57 and the comment Day 2, so two records with
        // the same date can still be told apart.
        cat[i] = make_day({dates[i], 70 + n, -3 - n, 29.9f, "Rising", "NW", 12, "Cumulus", 40, 0.0f, 1.25f, 55 + n,
                           "Day " + std::to_string(i)});
    }
    // Only the count is set: entries of cat from top on keep whatever they held.
    top = static_cast<std::int16_t>(dates.size());
}

// The search screens run in the database menu's colours.
void menu_colours() {
    // The tests run search_data without going through database(), so they set the same 3, 0 and 1
    // that database() gives to run_menu.
    _setbkcolor(3);
    _settextcolor(0);
    _displaycursor(1);
}

// The pages drawn after the search menu, one per clear.
std::vector<std::string> pages(const std::string& transcript) {
    std::vector<std::string> out;
    // The first form feed belongs to the menu itself, so pages start at the second. With no form
    // feed at all, npos + 1 wraps to 0 and the second search fails too, giving no pages.
    std::size_t at = transcript.find('\f', transcript.find('\f') + 1);
    while (at != std::string::npos) {
        std::size_t next = transcript.find('\f', at + 1);
        // The form feed is left out and the last page runs to the end: "\fM\fA\fB" gives A and B.
        out.push_back(transcript.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return out;
}

// The thirteen lines of the first day of load_days, with the screen's own humidity line.
std::string first_day(const char* humidity_line) {
    // Values with two decimals are padded to seven characters, so 29.9 shows as two spaces and
    // 29.90. The humidity line is passed in because the date lookup and the listing punctuate it
    // differently.
    return "Date ...................03/01/93\n"
           "High ...................70\n"
           "Low  ...................-3\n"
           "Barometer Reading ......  29.90\n"
           "Barometer Direction ....Rising\n"
           "Wind ...................NW\n"
           "Wind Speed .............12\n"
           "Cloud Type .............Cumulus\n"
           "Cloudy Cover ...........40\n"
           "Rain ...................   0.00\n"
           "Snow ...................   1.25\n" +
           std::string(humidity_line) + "Comments :  Day 0\n";
}

TEST(SearchMenu, LowerCaseQShowsEveryDateInItsColours) {
    Session s;
    load_days({"03/01/93", "03/02/93", "03/03/93"});
    menu_colours();
    // q picks the list and x answers its wait for a key, which leaves no events pending.
    s.type("qx");
    EXPECT_EQ(s.run(search_data), -1);
    EXPECT_EQ(s.transcript(),
              "\fEnter <Q> for Quick List of Dates.\n"
              "Enter <S> to Search Exact Date...(MM/DD/YY Format.)\n"
              "Enter <L> for Viewing All Dates in Order.\n"
              "q"
              "\fCurrent Dates in DataBase are: \n"
              "         03/01/93\n         03/02/93\n         03/03/93\n"
              "    Hit Any Key to Continue.\n");
    // Row 1, column 9 is the first digit of the first date, after nine spaces.
    EXPECT_EQ(s.cell(1, 9).bg, 3u);
    EXPECT_EQ(s.cell(1, 9).fg, 0u);
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.backend().pending_events(), 0u);
}

TEST(SearchMenu, OtherKeyReturnsAtOnce) {
    Session s;
    s.type("z");
    EXPECT_EQ(s.run(search_data), -1);
    // The menu fills rows 0 to 2, so the echoed key lands on row 3, and no later clear has removed
    // it.
    EXPECT_EQ(s.row(3), "z");
}

TEST(DateLookup, ShowsEveryRecordOfTheDateInIndexOrder) {
    Session s;
    load_days({"03/01/93", "03/02/93", "03/01/93"});
    // The date matches indexes 0 and 2, so a and b answer one record page each; the prompt page
    // makes the third.
    s.type("S03/01/93\nab");
    EXPECT_EQ(s.run(search_data), -1);
    auto p = pages(s.transcript());
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], "Enter Exact Date to List. (MM/DD/YY) \n03/01/93\n");
    EXPECT_EQ(p[1], " This is the Data You Searched For...\n\n" + first_day("Humidity ...............55\n") +
                        "    Hit Any Key to Continue.\n");
    EXPECT_NE(p[2].find("High ...................72\n"), std::string::npos);
    EXPECT_NE(p[2].find("Comments :  Day 2\n"), std::string::npos);
}

TEST(DateLookup, MatchesTheExactTextOnly) {
    // The first two words name the same day in another style and the last two only begin with it;
    // none equals the stored text, so the prompt is the only page.
    for (const char* word : {"3/1/93", "03-01-93", "03/01/93x", "03/01/930"}) {
        Session s;
        load_days({"03/01/93"});
        s.type("s").type(word).type("\n");
        EXPECT_EQ(s.run(search_data), -1) << word;  // no page waits for a key
        EXPECT_EQ(pages(s.transcript()).size(), 1u) << word;
    }
}

TEST(Listing, OnePagePerDayUntilSOrTheEnd) {
    struct Case {
        const char* keys;
        std::size_t pages;
    };
    // Each page takes exactly one key. In "x\ns" the newline counts as a key, so s stops on page
    // three; "abc" has no s and ends with the month.
    for (Case c : {Case{"s", 1}, Case{"xS", 2}, Case{"x\ns", 3}, Case{"abc", 3}}) {
        Session s;
        load_days({"03/01/93", "03/02/93", "03/03/93"});
        s.type("L").type(c.keys);
        EXPECT_EQ(s.run(search_data), -1) << c.keys;
        EXPECT_EQ(pages(s.transcript()).size(), c.pages) << c.keys;
        EXPECT_EQ(s.backend().pending_events(), 0u) << c.keys;
    }
}

TEST(Listing, PageHasTheListingHumidityLineAndNoHeading) {
    Session s;
    load_days({"03/01/93"});
    menu_colours();
    s.type("l");
    s.run(search_data);  // waits on the page until the input ends
    auto p = pages(s.transcript());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], first_day("Humidity................55\n") + "Hit Any Key To Continue or <S> to Stop.\n");
    EXPECT_EQ(s.cell(0, 0).bg, 3u);
    EXPECT_EQ(s.cell(0, 0).fg, 0u);
}

TEST(Listing, EmptyMonthReturnsAtOnce) {
    Session s;
    s.type("l");
    EXPECT_EQ(s.run(search_data), -1);
    // Not even a clear follows the menu when there are no days.
    EXPECT_TRUE(pages(s.transcript()).empty());
}

TEST(SearchScreens, TextFieldWithoutItsZeroByteStaysInsideTheField) {
    Session s;
    load_days({"03/01/93"});
    // With no zero byte left, printing has to stop at the field's size; the ten nines expected
    // below are the whole field.
    std::memset(cat[0].date, '9', sizeof cat[0].date);  // as a damaged month file might hold
    s.type("q");
    s.run(search_data);
    EXPECT_EQ(s.row(1), "         9999999999");
}

}  // namespace
}  // namespace nimbo::test

namespace nimbo::test {
namespace {

// Text from the old DOS machines shows as its code page 437 characters on every screen that shows
// stored text, and showing it leaves the bytes as they were.
TEST(SearchScreens, CodePage437TextShowsAsItsCharacters) {
    struct Case {
        void (*screen)();
        const char* keys;
        const char* line;
    };
    // In edit, s is not a number, so the field number stays 0, and the getchar that follows reads
    // the same s and leaves the record.
    const Case cases[] = {
        {list, "x", "Cloud Type .............caf\u00e9 \u00fcber"},
        {list, "x", "Comments :  5\u00b0F\u25cbnext"},
        {single, "03/01/93\nx", "Comments :  5\u00b0F\u25cbnext"},
        {edit, "03/01/93\ns", "Field <12> Comments....5\u00b0F\u25cbnext"},
        {edit, "03/01/93\ns", "Field <7> Cloud Type........caf\u00e9 \u00fcber"},
    };
    for (const Case& c : cases) {
        Session s;
        load_days({"03/01/93"});
        // The literal is split because b and e are hex digits and would otherwise be read as part
        // of the \x81 escape. The F after \xF8 below is split off for the same reason.
        std::strcpy(cat[0].cloud, "caf\x82 \x81" "ber");
        std::strcpy(cat[0].comm, "5\xF8" "F\tnext");
        s.type(c.keys);
        s.run(c.screen);
        EXPECT_NE(s.text().find(c.line), std::string::npos) << c.line << "\n" << s.text();
        EXPECT_EQ(std::string(cat[0].cloud), "caf\x82 \x81" "ber") << "showing changed the record";
        EXPECT_EQ(std::string(cat[0].comm), "5\xF8" "F\tnext") << "showing changed the record";
    }
}

}  // namespace
}  // namespace nimbo::test
