#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/charts.hpp"
#include "tests/support/chart_reader.hpp"
#include "tests/support/harness.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

const std::string kMenu =
    "\f\n"
    "                        Chart Menu\n"
    "               [A]  Chart Monthly Highs.\n"
    "               [B]  Chart Monthly Lows.\n"
    "               [C]  Chart Monthly Humidity.\n"
    "               [D]  Chart Monthly Rain.\n"
    "               [E]  Chart Monthly Snow.\n"
    "               [F]  Return To Main Menu.\n"
    "                     Your Choice...";

TEST(ChartMenu, ShowsItsLinesInBlueAndLightGreyAndRedrawsOnOtherKeys) {
    Session s;
    _displaycursor(0);
    s.type("z7f");
    EXPECT_EQ(s.run(chart), -1);
    EXPECT_EQ(s.transcript(), kMenu + "z" + kMenu + "7" + kMenu + "f");
    EXPECT_EQ(s.row(1), "                        Chart Menu");
    EXPECT_EQ(s.cell(0, 0).bg, 1u);
    EXPECT_EQ(s.cell(24, 79).bg, 1u);
    EXPECT_EQ(s.cell(2, 15).fg, 7u);
    EXPECT_FALSE(s.screen().cursor_visible());  // left as it was
    EXPECT_EQ(s.screen().cursor_row(), 8);
    EXPECT_EQ(s.screen().cursor_col(), 36);
}

// Each letter charts its own field: slot k holds the only non-zero value of the k-th field.
TEST(ChartMenu, EachLetterChartsItsFieldOfEverySlotWithItsTitles) {
    struct Case {
        const char* key;
        const char* title;
        const char* value_title;
        int day;
    } cases[] = {
        {"a", "Monthly High Temp", "High Temp", 1},       {"B", "Monthly Low Temp", "Low Temp", 2},
        {"c", "Monthly Humidity ", "Percent Humidity", 3}, {"D", "Monthly Rain Amounts", "Rain Amounts", 4},
        {"e", "Monthly Snow Amounts", "Snow Amounts", 31},
    };
    for (const auto& c : cases) {
        Session s;
        cat[0].high = 71;
        cat[1].low = -8;
        cat[2].humidity = 95;
        cat[3].rain = 1.25f;
        cat[30].snow = 3.5f;  // slot 30, beyond `top`, is charted too
        s.type(c.key);
        s.run(chart);  // the input ends while the chart waits for its key
        std::string title = c.title;
        std::string row0 = s.row(0);
        EXPECT_EQ(row0.find_first_not_of(' '), 79 - title.size()) << c.key;
        EXPECT_EQ(row0.substr(row0.find_first_not_of(' ')), title.substr(0, title.find_last_not_of(' ') + 1));
        EXPECT_EQ(column_text(s.screen(), 0), c.value_title) << c.key;
        EXPECT_NE(s.row(24).find("Day of Month"), std::string::npos) << c.key;
        auto cols = label_columns(s.screen(), day_labels());
        ASSERT_EQ(cols.size(), 31u) << c.key << "\n" << s.text();
        for (int d = 1; d <= 31; ++d)
            EXPECT_EQ(column_height(s.screen(), cols[static_cast<std::size_t>(d - 1)]) != 0, d == c.day) << c.key << " day " << d;
    }
}

TEST(ChartMenu, AKeyEndsTheChartAndTheMenuRedrawsInItsColours) {
    Session s;
    s.type("Ax");
    EXPECT_EQ(s.run(chart), 0);  // the input ends at the menu's next choice
    EXPECT_EQ(s.transcript(), kMenu + "A" + kMenu);  // x went to the chart, not to the menu
    EXPECT_EQ(s.row(1), "                        Chart Menu");
    EXPECT_EQ(s.cell(0, 0).bg, 1u);
    EXPECT_EQ(s.cell(3, 20).fg, 7u);
    EXPECT_TRUE(s.screen().cursor_visible());
    EXPECT_EQ(Console::get().video_mode(), kTextMode);
    EXPECT_FALSE(Console::get().has_resize_redraw());  // the text screen does not redraw the chart
}

TEST(ChartMenu, WithoutGraphicsTheChartReturnsSilently) {
    Session s({.colors = 0});
    s.type("AF");
    EXPECT_EQ(s.run(chart), -1);  // no key was waited for: F reached the menu
    EXPECT_EQ(s.transcript(), kMenu + "A" + kMenu + "F");
    EXPECT_EQ(Console::get().video_mode(), kMonoText);
}

TEST(ChartMenu, AChartThatCannotBeDrawnSaysSoWithoutAPause) {
    Session s;
    for (int k = 0; k < 31; ++k) cat[k].rain = std::nanf("");
    s.type("DF");
    EXPECT_EQ(s.run(chart), -1);
    EXPECT_EQ(s.transcript(), kMenu + "D" + "Error: can't draw chart" + kMenu + "F");
}

}  // namespace
}  // namespace nimbo::test
