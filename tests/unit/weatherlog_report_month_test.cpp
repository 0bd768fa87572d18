/*
 * Checks the monthly report at two levels: the text lines and label/value rows computed from a
 * vector of days, and the screen that shows them and waits for a key. The table of cases builds
 * short months, compares chosen lines with exact text, and then derives each row from its line so
 * that the two forms cannot drift apart. The screen tests instead go through the global month, cat
 * and top, and a Session that supplies the key and records the display. Exact padding matters
 * throughout, since whole strings are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "tests/support/harness.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/report.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// Cases fill this by position, so the order of members matters: swapping rain and snow here would
// silently swap the values in every case.
struct Day {
    const char* date;
    std::int16_t high, low;
    float bar, rain, snow;
    std::int16_t humidity;
};

// Turns the short form into full records in the order given, which the tie cases depend on. Fields
// that Day lacks stay zero from the value initialisation.
std::vector<weather> month(const std::vector<Day>& days) {
    std::vector<weather> out;
    for (const Day& d : days) {
        weather w{};
        // Copies at most one byte less than the field holds, so the last byte keeps its zero and
        // the date stays terminated even if the text is too long.
        std::memcpy(w.date, d.date, std::min(std::strlen(d.date), sizeof w.date - 1));
        w.high = d.high;
        w.low = d.low;
        w.bar = d.bar;
        w.rain = d.rain;
        w.snow = d.snow;
        w.humidity = d.humidity;
        out.push_back(w);
    }
    return out;
}

// A NaN reading is passed over when the lowest, highest and most are picked, but it still spoils
// the total: NaN, 0.5 and 0 give a most of 0.50 and a total of nan.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Line numbers of the report, in the order printed.
enum Line { LowT, HighT, AvgHigh, AvgLow, AvgHum, LowBar, HighBar, MostRain, TotRain, MostSnow, TotSnow };

// Lines left out of the map are not compared with fixed text, though they still take part in the
// comparison of lines with rows.
struct Case {
    const char* name;
    std::vector<Day> days;
    std::map<Line, std::string> expect;  // the lines that the case is about
};

TEST(MonthlyReport, FiguresAndDates) {
    // Extremes must come from the days themselves and not from a fixed starting value: lows of
    // 104, 101 and 110 give 101, and highs of -2 and -8 give -2. Amounts differ from readings in
    // one way: a most of 0.00 prints dashes for its date, while a barometer of 0 still names its
    // day. Averages drop the fraction, so 70 and 75 give 72, and -3 and -4 give -3 rather than -4.
    const Case cases[] = {
        {"one day",
         {{"03/01/93", 70, 50, 30.15f, 0.25f, 1.5f, 60}},
         {{LowT, "Low Temperature was:               50 on 03/01/93\n"},
          {HighT, "High Temperature was:              70 on 03/01/93\n"},
          {AvgHigh, "The Average High Temperature was:  70\n"},
          {AvgLow, "The Average Low Temperature was:   50\n"},
          {AvgHum, "The Average Humidity was:          60\n"},
          {LowBar, "Lowest Barometer Reading was:      30.15 on 03/01/93\n"},
          {HighBar, "Highest Barometer Reading was:     30.15 on 03/01/93\n"},
          {MostRain, "Most Rain Was:                     0.25 on 03/01/93\n"},
          {TotRain, "Total Rain This Month:             0.25\n"},
          {MostSnow, "Most Snowfall Was:                 1.50 on 03/01/93\n"},
          {TotSnow, "Total Snow Fall This Month:        1.50\n"}}},
        {"ties go to the earliest day",
         {{"03/01/93", 80, 40, 30.00f, 0.5f, 2.0f, 50},
          {"03/02/93", 75, 35, 29.80f, 0.9f, 1.0f, 50},
          {"03/03/93", 80, 35, 29.80f, 0.9f, 2.0f, 50},
          {"03/04/93", 70, 45, 30.00f, 0.1f, 0.0f, 50}},
         {{LowT, "Low Temperature was:               35 on 03/02/93\n"},
          {HighT, "High Temperature was:              80 on 03/01/93\n"},
          {LowBar, "Lowest Barometer Reading was:      29.80 on 03/02/93\n"},
          {HighBar, "Highest Barometer Reading was:     30.00 on 03/01/93\n"},
          {MostRain, "Most Rain Was:                     0.90 on 03/02/93\n"},
          {MostSnow, "Most Snowfall Was:                 2.00 on 03/01/93\n"}}},
        {"negative lows, averages cut toward zero",
         {{"01/01/93", 10, -5, 30.1f, 0, 0, 40}, {"01/02/93", 12, -12, 30.2f, 0, 0, 41}, {"01/03/93", 9, -3, 30.3f, 0, 0, 41}},
         {{LowT, "Low Temperature was:               -12 on 01/02/93\n"},
          {AvgLow, "The Average Low Temperature was:   -6\n"},  // -20 / 3
          {AvgHigh, "The Average High Temperature was:  10\n"},  // 31 / 3
          {AvgHum, "The Average Humidity was:          40\n"}}},
        {"averages 70/75 and -3/-4",
         {{"07/01/93", 70, -3, 30, 0, 0, 0}, {"07/02/93", 75, -4, 30, 0, 0, 1}},
         {{AvgHigh, "The Average High Temperature was:  72\n"},
          {AvgLow, "The Average Low Temperature was:   -3\n"},
          {AvgHum, "The Average Humidity was:          0\n"}}},
        {"a dry month without snow",
         {{"06/01/93", 90, 70, 30, 0, 0, 70}, {"06/02/93", 91, 71, 30, 0, 0, 70}},
         {{MostRain, "Most Rain Was:                     0.00 on --/--/--\n"},
          {TotRain, "Total Rain This Month:             0.00\n"},
          {MostSnow, "Most Snowfall Was:                 0.00 on --/--/--\n"},
          {TotSnow, "Total Snow Fall This Month:        0.00\n"}}},
        {"lows all 100 or more, barometer above 40",
         {{"08/01/93", 120, 104, 41, 0, 0, 10}, {"08/02/93", 118, 101, 42, 0, 0, 10}, {"08/03/93", 125, 110, 43, 0, 0, 10}},
         {{LowT, "Low Temperature was:               101 on 08/02/93\n"},
          {LowBar, "Lowest Barometer Reading was:      41.00 on 08/01/93\n"}}},
        {"winter highs all below 0, barometer at 0",
         {{"01/01/94", -2, -20, 0, 0, 4, 80}, {"01/02/94", -8, -25, 0, 0, 6, 80}},
         {{HighT, "High Temperature was:              -2 on 01/01/94\n"},
          {HighBar, "Highest Barometer Reading was:      0.00 on 01/01/94\n"},
          {MostSnow, "Most Snowfall Was:                 6.00 on 01/02/94\n"},
          {TotSnow, "Total Snow Fall This Month:       10.00\n"}}},
        {"three days of 0.10 rain",
         {{"04/01/93", 60, 40, 30, 0.10f, 0, 50}, {"04/02/93", 60, 40, 30, 0.10f, 0, 50}, {"04/03/93", 60, 40, 30, 0.10f, 0, 50}},
         {{MostRain, "Most Rain Was:                     0.10 on 04/01/93\n"},
          {TotRain, "Total Rain This Month:             0.30\n"}}},
        {"a day of nan readings",
         {{"05/01/93", 70, 50, nan, nan, nan, 50}, {"05/02/93", 71, 51, 29.8f, 0.5f, 0, 50}, {"05/03/93", 72, 52, 30.2f, 0, 0, 50}},
         {{LowBar, "Lowest Barometer Reading was:      29.80 on 05/02/93\n"},
          {HighBar, "Highest Barometer Reading was:     30.20 on 05/03/93\n"},
          {MostRain, "Most Rain Was:                     0.50 on 05/02/93\n"},
          {TotRain, "Total Rain This Month:              nan\n"},
          {MostSnow, "Most Snowfall Was:                 0.00 on --/--/--\n"}}},
        {"no barometer reading that is a number, infinite amounts",
         {{"05/01/93", 70, 50, nan, inf, 1, 50}, {"05/02/93", 71, 51, nan, 2, -inf, 50}},
         {{LowBar, "Lowest Barometer Reading was:        nan on --/--/--\n"},
          {HighBar, "Highest Barometer Reading was:       nan on --/--/--\n"},
          {MostRain, "Most Rain Was:                      inf on 05/01/93\n"},
          {TotRain, "Total Rain This Month:              inf\n"},
          {MostSnow, "Most Snowfall Was:                 1.00 on 05/01/93\n"},
          {TotSnow, "Total Snow Fall This Month:        -inf\n"}}},
    };
    for (const Case& c : cases) {
        auto days = month(c.days);
        auto lines = report_lines(days);
        // A fatal check, because the enum values index this vector below. A wrong count ends the
        // whole test, including the cases still to come.
        ASSERT_EQ(lines.size(), 11u) << c.name;
        // The enum value serves directly as the index, so its order has to follow the printed
        // order; a line added to the report needs an entry at the same place.
        for (const auto& [line, text] : c.expect) EXPECT_EQ(lines[line], text) << c.name << ", line " << line;
        // The same figures as label and value, for a page: the line's text before its colon and
        // after its padding.
        auto rows = report_rows(days);
        ASSERT_EQ(rows.size(), 11u) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string& l = lines[i];
            // The first colon ends the label, and the first non-blank after it starts the value.
            // For "Total Rain This Month:             0.25" that gives "Total Rain This Month" and
            // "0.25"; a date, where there is one, belongs to the value.
            const std::size_t colon = l.find(':'), value = l.find_first_not_of(' ', colon + 1);
            EXPECT_EQ(rows[i].label, l.substr(0, colon)) << c.name;
            // Lines end with a newline and row values do not, so it is added before comparing.
            EXPECT_EQ(rows[i].value() + '\n', l.substr(value)) << c.name;
        }
    }
    // With no days there is nothing to average or date, so both forms return nothing at all rather
    // than eleven lines of zeros.
    EXPECT_TRUE(report_lines({}).empty());
    EXPECT_TRUE(report_rows({}).empty());
}

TEST(MonthlyReport, AveragesOfExtremeValuesDoNotOverflow) {
    // Thirty-two highs of 32767 add up to 1048544, far beyond 16 bits, so the sum needs a wider
    // type than the field. Dividing by 32 must give the original value back exactly, at both ends
    // of the range.
    std::vector<Day> days(32, Day{"02/01/93", 32767, -32768, 30, 0, 0, 32767});
    auto lines = report_lines(month(days));
    EXPECT_EQ(lines[AvgHigh], "The Average High Temperature was:  32767\n");
    EXPECT_EQ(lines[AvgLow], "The Average Low Temperature was:   -32768\n");
}

TEST(MonthlyReportScreen, ShowsTheLinesThenWaitsForAKey) {
    Session s;
    auto days = month({{"03/01/93", 70, 50, 30.15f, 0.25f, 0, 60}, {"03/02/93", 75, 45, 29.9f, 0, 0, 70}});
    // The screen takes its data from the global month, so the records are copied there and top is
    // set to their number; the two must agree.
    std::memcpy(cat, days.data(), days.size() * sizeof(weather));
    top = 2;
    // The key is queued before the screen runs, so the wait at the end finds it at once.
    s.type("x");
    EXPECT_EQ(s.run(monthly), -1);
    // The averages come from two days: 145 / 2 is cut to 72, 95 / 2 to 47, and 130 / 2 is 65. The
    // prompt is the last thing shown and has no newline after it.
    EXPECT_EQ(s.text(),
              "Low Temperature was:               45 on 03/02/93\n"
              "High Temperature was:              75 on 03/02/93\n"
              "The Average High Temperature was:  72\n"
              "The Average Low Temperature was:   47\n"
              "The Average Humidity was:          65\n"
              "Lowest Barometer Reading was:      29.90 on 03/02/93\n"
              "Highest Barometer Reading was:     30.15 on 03/01/93\n"
              "Most Rain Was:                     0.25 on 03/01/93\n"
              "Total Rain This Month:             0.25\n"
              "Most Snowfall Was:                 0.00 on --/--/--\n"
              "Total Snow Fall This Month:        0.00\n"
              "             Hit Any Key to Continue.");
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_EQ(s.cell(0, 0).fg, 3u);
    EXPECT_FALSE(s.screen().cursor_visible());
    // No event left over shows that the screen took the typed key instead of returning without
    // waiting.
    EXPECT_EQ(s.backend().pending_events(), 0u);
}

// This test does not set top itself, so it depends on the month being empty when it starts. Even
// without data the screen must wait for a key and leave the same colours and hidden cursor as the
// full report.
TEST(MonthlyReportScreen, EmptyMonthAsksForDataFirst) {
    Session s;
    s.type("x");
    EXPECT_EQ(s.run(monthly), -1);
    EXPECT_EQ(s.transcript(), "\fMust Load your Data First.\nHit Any Key to Continue.\n");
    EXPECT_EQ(s.cell(0, 0).bg, 0u);
    EXPECT_EQ(s.cell(0, 0).fg, 3u);
    EXPECT_FALSE(s.screen().cursor_visible());
    EXPECT_EQ(s.backend().pending_events(), 0u);
}

}  // namespace
}  // namespace nimbo::test
