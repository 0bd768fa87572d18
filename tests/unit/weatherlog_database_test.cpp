/*
 * Plays typed keys through the database menu and the screens behind it, then checks what was
 * drawn, the transcript, the month in memory and the files saved. Keys queue up with type, and run
 * calls one screen until it returns, giving -1, or until the input ends while it still waits,
 * giving 0. The month lives in the globals top and cat, which the screens and the tests share. A
 * Session therefore comes first and the month is filled after it, while runs on one Session carry
 * on from the month the last one left.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// n must not be negative, since the cast would turn it into a huge length and the string
// constructor would throw.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Both gaps are fixed, so the count moves right as the name gets longer, and an empty name still
// leaves all 13 spaces before it.
std::string heading(const std::string& name, int count) {
    return sp(8) + "Current DataBase: " + name + sp(13) + "DataBase Records: " + std::to_string(count);
}

// The thirteen answers of one record, each on a line of its own.
std::string day(const std::string& date, const std::string& comment = "Fair") {
    // The order is that of the questions: date, high, low, barometer, its direction, wind, speed,
    // cloud, cover, rain, snow, humidity, comment. A missing or extra line would shift each later
    // answer into the wrong field and leave stray keys for the menu, so callers put the B before
    // it and the next choice straight after.
    return date + "\n80\n61\n30.15\nSteady\nSW\n8\nCirrus\n20\n.05\n0\n55\n" + comment + "\n";
}

TEST(DatabaseMenu, ShowsHeadingChoicesAndPromptInItsColours) {
    Session s;
    // The screen is read after the second drawing, so the rows below also show that the redraw
    // starts from the top and leaves nothing behind.
    s.type("?i");  // ? only redraws
    EXPECT_EQ(s.run(database), -1);
    const std::array<std::string, 18> rows = {
        "",
        sp(32) + "DATABASE MENU",
        sp(31) + std::string(15, '~'),
        "",
        heading("", 0),
        "",
        std::string(79, '~'),
        sp(24) + "[A] Load Data.",
        sp(24) + "[B] Enter Data.",
        sp(24) + "[C] Search For Date.",
        sp(24) + "[D] Save Data.",
        sp(24) + "[E] Data Base Help.",
        sp(24) + "[F] Delete Last Entry.",
        sp(24) + "[G] Edit Date.",
        sp(24) + "[H] Generate Monthly Report.",
        sp(24) + "[I] Exit Back To Previous Menu.",
        "",
        sp(28) + "Your Choice...i",
    };
    for (int r = 0; r < 18; ++r) EXPECT_EQ(s.row(r), rows[static_cast<std::size_t>(r)]) << "row " << r;
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.cell(0, 0).bg, 3u);
    EXPECT_EQ(s.cell(7, 24).fg, 0u);
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(s.screen().cursor_row(), 17);
    // The prompt starts at column 28 and is 14 characters long, so the echoed i stands in column
    // 42 and the cursor waits in 43.
    EXPECT_EQ(s.screen().cursor_col(), 43);
}

TEST(DatabaseMenu, IGoesBackToTheMainMenu) {
    Session s;
    s.type("Bi");
    EXPECT_EQ(s.run_program(), 0);  // the input ends at the main menu
    EXPECT_EQ(s.row(1), sp(33) + "MAIN MENU");
    EXPECT_EQ(s.cell(0, 0).bg, 15u);
}

using DatabaseScreens = MonthDirTest;

// One Session serves all the steps, so each starts from the name, count and files left by those
// before it and their order matters.
TEST_F(DatabaseScreens, HeadingShowsNameAndCountAfterEveryScreen) {
    struct Step {
        std::string keys;  // ends with i, which leaves the menu once the step is done
        std::string name;
        int count;
    };
    // The second step saves one record as march and the third adds another in memory only, so
    // loading march in the fourth brings the count from 2 back to 1. No step saves a file called
    // missing, yet its name still goes into the heading. An x answers the pause after a load, a
    // save, the help page or the deletion of the only record.
    const Step steps[] = {
        {"B" + day("03/01/24") + "i", "", 1},
        {"Dmarch\nxi", "march", 1},
        {"b" + day("03/02/24") + "i", "march", 2},
        {"amarch\nxi", "march", 1},
        {"fy\nxi", "march", 0},  // the only record: message and pause
        {"Amissing\nxi", "missing", 0},
        {"exi", "missing", 0},  // help, then the menu in its own colours again
    };
    Session s;
    for (const Step& st : steps) {
        s.type(st.keys);
        EXPECT_EQ(s.run(database), -1) << st.keys;
        EXPECT_EQ(s.row(4), heading(st.name, st.count)) << st.keys;
        EXPECT_EQ(s.cell(4, 8).bg, 3u) << st.keys;
        EXPECT_EQ(s.cell(4, 8).fg, 0u) << st.keys;
        EXPECT_TRUE(s.screen().cursor_visible()) << st.keys;
    }
}

TEST_F(DatabaseScreens, MonthBuiltDayByDaySavesAndLoadsByteForByte) {
    Session s;
    // The first day goes again; the next one entered in its slot keeps the old comment's tail.
    s.type("B" + day("03/01/24", "A long first comment") + "Fy\nx");
    // Deleting took top back to 0, so this day goes into slot 0 over the deleted one. "Short" and
    // its terminator fill bytes 0 to 5 of the comment, and from byte 6 on the old text is still
    // there.
    s.type("B" + day("03/01/24", "Short") + "B" + day("03/02/24") + "B" + day("03/03/24"));
    s.type("Dmarch\nxi");
    EXPECT_EQ(s.run(database), -1);
    ASSERT_EQ(top, 3);
    EXPECT_STREQ(cat[0].comm, "Short");
    EXPECT_STREQ(cat[0].comm + 6, " first comment");
    expect_fields(cat[1], {"03/02/24", 80, 61, 30.15f, "Steady", "SW", 8, "Cirrus", 20, 0.05f, 0.0f, 55, "Fair"});
    const Bytes saved = read("march");
    // The whole image is compared, so the leftover bytes behind a terminator have to reach the
    // file too, which a comparison of strings would miss.
    EXPECT_EQ(saved, month_in_memory());

    // Memory is emptied first, so the three days found afterwards can only have come from the
    // file.
    reset_month();
    s.type("Amarch\nxDcopy\nxi");
    EXPECT_EQ(s.run(database), -1);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(month_in_memory(), saved);
    EXPECT_EQ(read("copy"), saved);
}

TEST_F(DatabaseScreens, DeletionDownToZeroAndPastKeepsTheDeletedBytes) {
    Session s;
    s.type("B" + day("03/01/24") + "B" + day("03/02/24"));
    // The count goes from 2 to 1 without a message, then to 0 with one, and the third deletion
    // finds nothing and gives the message again. Only the last two need an x for their pause. The
    // save that follows catches the month at zero records, before the next entry writes over slot
    // 0.
    s.type("Fy\n" "Fy\nx" "FY\nx" "Dzero\nx");
    s.type("B" + day("03/09/24") + "i");
    EXPECT_EQ(s.run(database), -1);

    const std::string message = "No More Records to Delete.\n Hit Any Key to Continue.\n";
    const std::string& t = s.transcript();
    auto first = t.find(message);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(t.find(message, first + 1), std::string::npos);

    // Starting at -1 keeps a decode that never sets the count from passing as the expected 0.
    std::int16_t count = -1;
    weather slots[kSlots];
    ASSERT_TRUE(decode_month(read("zero"), count, slots));
    EXPECT_EQ(count, 0);
    // The slots are stored whatever the count says, so both deleted days can be read from a file
    // of zero records.
    EXPECT_STREQ(slots[0].date, "03/01/24");
    EXPECT_STREQ(slots[1].date, "03/02/24");
    EXPECT_EQ(top, 1);
    EXPECT_STREQ(cat[0].date, "03/09/24");
    EXPECT_STREQ(cat[1].date, "03/02/24");
}

TEST_F(DatabaseScreens, FullMonthSaysSoAndTheMonthCanStillBeSaved) {
    Session s;
    // With 31 records there is still room for one, so the first B fills slot 31 and makes the
    // count 32. The second B asks nothing and takes only the x, after which the menu reads D as
    // its next choice.
    decode_month(sample_month(31, 5), top, cat);
    s.type("B" + day("03/32/24") + "B" + "x" + "Dfull\nxi");
    EXPECT_EQ(s.run(database), -1);
    EXPECT_EQ(top, 32);
    EXPECT_STREQ(cat[31].date, "03/32/24");
    EXPECT_NE(s.transcript().find("\fCurrent # of Records:  32\n\nData Base FULL.\nHit Any Key to Continue.\n\n\f"),
              std::string::npos);
    EXPECT_EQ(read("full"), month_in_memory());

}

TEST(EnterData, FullMonthWaitsForOneKeyAndChangesNothing) {
    for (const char* keys : {"", "x"}) {
        Session s;
        decode_month(sample_month(32, 6), top, cat);
        s.type(keys);
        // With no key the input ends while the message waits.
        EXPECT_EQ(s.run(enter_data), *keys ? -1 : 0);
        EXPECT_EQ(s.backend().pending_events(), 0u);
        EXPECT_EQ(s.row(0), "Current # of Records:  32");
        EXPECT_EQ(s.row(2), "Data Base FULL.");
        EXPECT_EQ(s.row(3), "Hit Any Key to Continue.");
        // The sample is built again with the same arguments and compared whole, so a change in a
        // slot would show as well as one in the count.
        EXPECT_EQ(month_in_memory(), sample_month(32, 6));
    }
}

TEST(EnterData, AsksThirteenQuestionsAndStoresEachAnswer) {
    const std::array<const char*, 13> prompts = {
        "Enter Todays Date... (MM/DD/YY Format.)\n",
        "Enter High Temperature.\n",
        "Enter Low Temperature.\n",
        "Enter Barometer Reading..( 30.15 Format)\n",
        "Enter Barometer Direction...( Rising, Falling or Steady.)\n",
        "Enter Wind Direction (* FROM *).\n",
        "Enter Wind Speed.\n",
        "Enter Cloud Type.\n",
        "Enter Cloud Cover in Percent...( 0-100 no Percent sign )\n",
        "Enter Rain.... (.01  1.01  .06 All OK )\n",
        "Enter Snow fall.\n",
        "Enter Humidity.\n",
        "Enter One Line of Comments (80 characters MAX).\n",
    };
    const std::array<const char*, 13> answers = {"12/31/99", "-4", "-20", "29.8", "Falling", "North East", "25",
                                                 "Nimbo stratus", "100", "0", "6.5", "90", "Snow all day, 50%"};
    Session s;
    // Each answer is echoed behind its prompt, so the expected transcript grows in step with the
    // typed keys. The count in its first line is the one before the new record is stored.
    std::string typed, expected = "\fCurrent # of Records:  0\n\n";
    for (std::size_t k = 0; k < 13; ++k) {
        typed += std::string(answers[k]) + "\n";
        expected += std::string(prompts[k]) + answers[k] + "\n";
    }
    s.type(typed);
    EXPECT_EQ(s.run(enter_data), -1);
    EXPECT_EQ(s.transcript(), expected);
    EXPECT_EQ(top, 1);
    // "North East" has ten characters and the wind keeps nine, hence "North Eas", although the
    // echo in the transcript shows it in full.
    expect_fields(cat[0], {"12/31/99", -4, -20, 29.8f, "Falling", "North Eas", 25, "Nimbo stratus", 100, 0.0f, 6.5f, 90,
                           "Snow all day, 50%"});
}

TEST(EnterData, RisingFastPutsFastInTheWindWithoutALineOfItsOwn) {
    Session s;
    // There are twelve lines here, not thirteen. The direction takes one word, and the rest of its
    // line answers the wind question, whose prompt appears without waiting for a key. The 8 then
    // lands in the speed.
    s.type("03/01/24\n80\n61\n30.15\nRising fast\n8\nCirrus\n20\n.05\n0\n55\nok\n");
    EXPECT_EQ(s.run(enter_data), -1);
    EXPECT_STREQ(cat[0].dir, "Rising");
    EXPECT_STREQ(cat[0].wind, "fast");
    EXPECT_EQ(cat[0].speed, 8);
    EXPECT_STREQ(cat[0].comm, "ok");
    EXPECT_NE(s.transcript().find("Rising fast\nEnter Wind Direction (* FROM *).\nEnter Wind Speed.\n8\n"),
              std::string::npos);
}

TEST(EnterData, LongTextsAreCutToTheirFieldOnACharacterBoundary) {
    struct Case {
        std::size_t answer;  // which of the thirteen answers is replaced
        std::string typed;
        std::string stored;
        // Reads back the field that the replaced answer belongs to, so one loop can check
        // different members.
        std::string (*field)(const weather&);
    };
    // Limits count bytes, not characters. "North by northwest" keeps nine bytes, the last a space.
    // Eight N and a two-byte letter would need ten, so the letter is dropped whole rather than
    // leaving its first byte in the ninth place. "Steady" with one such letter is eight bytes and
    // fits, but a second would make ten.
    const Case cases[] = {
        {12, std::string(100, 'c'), std::string(79, 'c'), [](const weather& w) { return std::string(w.comm); }},
        {0, "2024-03-01-x", "2024-03-0", [](const weather& w) { return std::string(w.date); }},
        {5, "North by northwest", "North by ", [](const weather& w) { return std::string(w.wind); }},
        {7, "Altocumulus lenticularis", "Altocumulus lenticu", [](const weather& w) { return std::string(w.cloud); }},
        {4, "Steady\xC3\xA9\xC3\xA9", "Steady\xC3\xA9", [](const weather& w) { return std::string(w.dir); }},
        {5, "NNNNNNNN\xC3\xA9", "NNNNNNNN", [](const weather& w) { return std::string(w.wind); }},
    };
    for (const Case& c : cases) {
        std::array<std::string, 13> answers = {"03/01/24", "80", "61", "30.15", "Steady", "SW", "8",
                                               "Cirrus", "20", ".05", "0", "55", "Fair"};
        answers[c.answer] = c.typed;
        std::string typed;
        for (const std::string& a : answers) typed += a + "\n";
        // A new Session for each case starts with an empty month, which is why the record is in
        // slot 0 and top is 1 every time.
        Session s;
        s.type(typed);
        EXPECT_EQ(s.run(enter_data), -1) << c.typed;
        EXPECT_EQ(c.field(cat[0]), c.stored);
        EXPECT_EQ(cat[0].speed, 8) << c.typed;  // the reads after the cut one are in step
        EXPECT_EQ(cat[0].humidity, 55) << c.typed;
        EXPECT_EQ(top, 1);
    }
}

TEST(DeleteLast, AnswerAndCountDecideWhatHappens) {
    struct Case {
        int count;
        std::string typed;
        int count_after;
        bool message;  // "No More Records to Delete." and a pause
    };
    // The first character that is not a line break decides, so "yes" deletes and "no" does not.
    // The message depends on the count afterwards: going from 1 to 0 shows it, and so does a
    // deletion at 0, which stays at 0. Those two cases carry a k for the pause.
    const Case cases[] = {
        {3, "y\n", 2, false},  {3, "Y\n", 2, false}, {3, "yes\n", 2, false}, {3, "\n\ny\n", 2, false},
        {3, "n\n", 3, false},  {3, "N\n", 3, false}, {3, "x\n", 3, false},   {3, "no\n", 3, false},
        {1, "y\nk", 0, true}, {0, "Y\nk", 0, true},
    };
    for (const Case& c : cases) {
        Session s;
        // Only the count is set, as deleting moves top and needs nothing from the records
        // themselves.
        top = static_cast<std::int16_t>(c.count);
        s.type(c.typed);
        // The cases without a message have no key to spare, so an unexpected pause would make this
        // 0 instead of -1.
        EXPECT_EQ(s.run(delete_last), -1) << c.typed;
        EXPECT_EQ(s.backend().pending_events(), 0u) << c.typed;  // a pause took the last key
        EXPECT_EQ(top, c.count_after) << c.typed;
        bool shown = s.text().find("No More Records to Delete.\n Hit Any Key to Continue.") != std::string::npos;
        EXPECT_EQ(shown, c.message) << c.typed;
        EXPECT_EQ(s.row(4), sp(12) + "This will Delete the Last Record in the DataBase.");
        EXPECT_EQ(s.cell(4, 12).fg, 4u);
        EXPECT_EQ(s.cell(0, 0).bg, 0u);
    }
}

TEST(BaseHelp, ShowsThePageAndWaitsForOneKey) {
    Session s;
    s.type("x");
    EXPECT_EQ(s.run(base_help), -1);
    // The page is compared letter for letter with its line breaks, so a change to the help text
    // has to be made here as well.
    EXPECT_EQ(s.text(),
              "This Database is designed to save ONE month's Weather Info.\n"
              "There is a MAX of 31 RECORDS ONLY ( Make Cents) per Month.\n"
              "ALL data exept barometer and rain, snow fall are whole numbers.\n"
              "Barometer and rain,snow can be entered with fractions  .02 3.4 ect\n"
              "I recommend Saving the Data with the Current Months Name.\n"
              "You must LOAD your Data ( of course ) before ADDING\n"
              "the next days Info, or Searching Data you Already Entered.\n"
              "It is VERY IMPORTANT you do this as the program WRITES OVER\n"
              "The file at every SAVE... If you use the SAME NAME...\n"
              "\n"
              "               Hit Any Key to Continue.");
    EXPECT_EQ(s.cell(0, 0).fg, 9u);
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    // The page leaves the cursor hidden, so the menu has to show it again when it is redrawn.
    EXPECT_FALSE(s.screen().cursor_visible());
    EXPECT_EQ(s.run(base_help), 0);  // no key left: it waits
}

}  // namespace
}  // namespace nimbo::test
