#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// Three days, the first and the last of the same date; highs 70, 71, 72 tell them apart.
void load_month() {
    for (int i = 0; i < 3; ++i)
        cat[i] = make_day({i == 1 ? "03/02/93" : "03/01/93", 70 + i, 41, 30.15f, "Steady", "SSW", 5, "Stratus", 90, 0.5f,
                           0.0f, 80, "Foggy morning"});
    top = 3;
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Editor, NumericEditShowsTheRecordAgainWithTheNewValue) {
    Session s;
    load_month();
    _setbkcolor(3);
    _settextcolor(0);
    _displaycursor(1);
    s.type("03/01/93\n1\n75\n");
    EXPECT_EQ(s.run(edit), 0);  // still on the record when the input ends
    EXPECT_EQ(cat[0].high, 75);
    EXPECT_EQ(s.text(),
              "Date Found....\n"
              "Here Is the Current Data for 03/01/93\n"
              "Field <1> High Temp.........75\n"
              "Field <2> Low Temp..........41\n"
              "Field <3> Barometer.........  30.15\n"
              "Field <4> Baro direction... Steady\n"
              "Field <5> Wind... ..........SSW\n"
              "Field <6> Speed.............5\n"
              "Field <7> Cloud Type........Stratus\n"
              "Field <8> Cloud Cover.......90\n"
              "Field <9> Rain..............   0.50\n"
              "Field <10> Snow.............   0.00\n"
              "Field <11> Humidity.........80\n"
              "Field <12> Comments....Foggy morning\n"
              "\n"
              "Which Field to Edit...or <s> to Exit.");
    EXPECT_NE(s.transcript().find("Enter New High Temp.\n75\n\f"), std::string::npos);
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_EQ(s.cell(0, 0).fg, 10u);
    EXPECT_TRUE(s.screen().cursor_visible());
}

TEST(Editor, EveryNumericFieldTakesItsValue) {
    Session s;
    load_month();
    s.type("03/02/93\n2\n-7\n3\n29.5\n6\n15\n8\n100\n9\n1.25\n10\n3\n11\n150\ns\n");
    EXPECT_EQ(s.run(edit), -1);
    const weather& w = cat[1];
    EXPECT_EQ(w.low, -7);
    EXPECT_EQ(w.bar, 29.5f);
    EXPECT_EQ(w.speed, 15);
    EXPECT_EQ(w.cover, 100);
    EXPECT_EQ(w.rain, 1.25f);
    EXPECT_EQ(w.snow, 3.0f);
    EXPECT_EQ(w.humidity, 150);
    EXPECT_EQ(count(s.transcript(), "Date Found....\n"), 8u);
}

TEST(Editor, TextEditEndsTheEditorAndStaysInsideItsField) {
    struct Case {
        std::string keys;
        char* field;
        std::string stored;
    };
    const Case cases[] = {
        {"4 North\n", cat[0].dir, "North"},  // the space after the number is the dropped character
        {"5\nNordwest\xC3\xB6\n", cat[0].wind, "Nordwest"},  // cut before a character that would not fit
        {"7\nAltocumulus castellanus\n", cat[0].cloud, "Altocumulus castell"},
        {"12\n" + std::string(100, 'c') + "\n", cat[0].comm, std::string(79, 'c')},
    };
    for (const Case& c : cases) {
        Session s;
        load_month();
        weather before[3];
        std::memcpy(before, cat, sizeof before);
        s.type("03/01/93\n").type(c.keys);
        EXPECT_EQ(s.run(edit), -1) << c.keys;  // back to the menu; the second 03/01/93 is not offered
        EXPECT_EQ(std::string(c.field), c.stored) << c.keys;
        EXPECT_EQ(cat[0].speed, before[0].speed) << c.keys;
        EXPECT_EQ(cat[0].cover, before[0].cover) << c.keys;
        EXPECT_EQ(std::memcmp(&cat[1], &before[1], 2 * sizeof(weather)), 0) << c.keys;
        EXPECT_EQ(count(s.transcript(), "Date Found....\n"), 1u) << c.keys;
    }
}

TEST(Editor, OtherRepliesChangeNothingAndOnlyLowerCaseSLeaves) {
    Session s;
    load_month();
    weather before[3];
    std::memcpy(before, cat, sizeof before);
    // 0, 13 and -1 choose no field; S is not a number and shows the record again; a value reply
    // of s leaves the record unchanged; then the second record of the date is offered and left.
    s.type("03/01/93\n0\n13\n-1\nS\n1\ns\ns\n");
    EXPECT_EQ(s.run(edit), -1);
    EXPECT_EQ(std::memcmp(cat, before, sizeof before), 0);
    const std::string& t = s.transcript();
    EXPECT_EQ(count(t, "Field <1> High Temp.........70\n"), 5u);
    EXPECT_EQ(count(t, "Field <1> High Temp.........72\n"), 1u);
    EXPECT_EQ(count(t, "Field <1> High Temp.........71\n"), 0u);
}

TEST(Editor, ValueFollowedBySStoresItAndLeavesTheRecord) {
    Session s;
    load_month();
    s.type("03/01/93\n1\n75s\n");
    EXPECT_EQ(s.run(edit), 0);  // waiting on the second record of the date
    EXPECT_EQ(cat[0].high, 75);
    EXPECT_EQ(cat[2].high, 72);
    EXPECT_EQ(s.row(2), "Field <1> High Temp.........72");
}

TEST(Editor, DateThatMatchesNoRecordEndsAtOnce) {
    for (const char* word : {"0", "3/1/93", "03/01/93x"}) {
        Session s;
        load_month();
        s.type(word).type("\n");
        EXPECT_EQ(s.run(edit), -1) << word;
        EXPECT_EQ(s.transcript(), std::string("\fEnter Date to Edit or 0 to Exit.\n") + word + "\n") << word;
    }
}

}  // namespace
}  // namespace nimbo::test
