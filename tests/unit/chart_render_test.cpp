#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "charts/charts.hpp"
#include "platform/chart/chart.hpp"
#include "tests/support/chart_reader.hpp"
#include "tests/support/harness.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// Every finite value's column is in proportion to it (within rounding), taking the last day's
// column as the measure.
void expect_proportional(Session& s, const std::vector<float>& v, int tolerance) {
    auto cols = label_columns(s.screen(), day_labels());
    ASSERT_EQ(cols.size(), 31u) << s.text();
    double per_unit = column_height(s.screen(), cols[30]) / static_cast<double>(v[30]);
    for (int k = 0; k < 31; ++k) {
        double want = std::isfinite(v[k]) ? v[k] * per_unit : 0;
        EXPECT_NEAR(column_height(s.screen(), cols[k]), want, tolerance) << "day " << k + 1 << "\n" << s.text();
    }
}

struct Size {
    int cols, rows;
    bool utf8;
    friend void PrintTo(const Size& z, std::ostream* os) { *os << z.cols << "x" << z.rows << (z.utf8 ? " blocks" : " cells"); }
};

class ChartOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(ChartOnScreen, LowsFillTheScreenInProportionWithTitlesInPlace) {
    auto [cols, rows, utf8] = GetParam();
    Session s({.cols = cols, .rows = rows, .utf8 = utf8});
    std::vector<float> lows;
    for (int k = 0; k < 31; ++k) {
        cat[k].low = static_cast<std::int16_t>(3 * k - 30);  // -30 .. 60
        lows.push_back(cat[k].low);
    }
    s.run(clow);  // the input ends while the chart waits for its key
    const Screen& sc = s.screen();
    ASSERT_EQ(sc.cols(), cols);
    ASSERT_EQ(sc.rows(), rows);
    EXPECT_FALSE(sc.cursor_visible());

    expect_proportional(s, lows, utf8 ? 1 : 8);
    // The value axis runs from the row under the title to the category labels.
    auto axis = ticks(sc);
    ASSERT_FALSE(axis.empty());
    EXPECT_LE(axis.front().row, 3);
    EXPECT_GE(axis.back().row, axis_title_row(sc) - 3);
    // The first day's low hangs below the zero line: nothing of it above.
    int day1 = label_columns(sc, day_labels())[0];
    EXPECT_LT(column_height(sc, day1), 0);
    for (int r = 0; r <= zero_row(sc); ++r) EXPECT_EQ(cell_eighths(sc.at(r, day1)), 0) << r;

    // Main title right-justified in palette index 2; no border anywhere around.
    std::string title = "Monthly Low Temp";
    EXPECT_EQ(s.row(0), std::string(static_cast<std::size_t>(cols) - 1 - title.size(), ' ') + title);
    EXPECT_EQ(s.cell(0, cols - 2).fg, chart_color(2));
    EXPECT_EQ(column_text(sc, cols - 1), "");
    // The value axis title down the left edge; "Day of Month" on the last row under the columns.
    EXPECT_EQ(column_text(sc, 0), "Low Temp");
    for (int r = 0; r < rows; ++r)
        if (s.cell(r, 0).ch != U' ') {
            EXPECT_EQ(s.cell(r, 0).fg, chart_color(1)) << r;
        }
    std::string last = s.row(rows - 1);
    auto at = last.find("Day of Month");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(last.find_first_not_of(' '), at);
    auto day_cols = label_columns(sc, day_labels());
    int centre = static_cast<int>(at) + 6, between = (day_cols.front() + day_cols.back()) / 2;
    EXPECT_LE(std::abs(centre - between), 2);
    if (utf8) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) EXPECT_NE(sc.at(r, c).ch, U'┌');
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) EXPECT_LT(sc.at(r, c).ch, 0x80u) << r << "," << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartOnScreen,
                         ::testing::Values(Size{80, 24, true}, Size{200, 60, true}, Size{80, 25, false}));

TEST(Chart, NonFiniteValuesAreEmptyColumnsOutsideTheScale) {
    Session s;
    std::vector<float> rain;
    for (int k = 0; k < 31; ++k) rain.push_back(cat[k].rain = 0.05f * static_cast<float>(k + 1));
    rain[4] = cat[4].rain = std::numeric_limits<float>::quiet_NaN();
    rain[5] = cat[5].rain = std::numeric_limits<float>::infinity();
    rain[6] = cat[6].rain = -std::numeric_limits<float>::infinity();
    s.run(crain);
    expect_proportional(s, rain, 1);
    // The finite values set the scale: the tallest column reaches the upper half of the chart.
    auto cols = label_columns(s.screen(), day_labels());
    EXPECT_GT(column_height(s.screen(), cols[30]), 8 * 24 / 2);
}

TEST(Chart, RedrawsAtTheNewSizeWhenTheTerminalIsResized) {
    Session s;
    for (int k = 0; k < 31; ++k) cat[k].high = static_cast<std::int16_t>(50 + k);
    s.backend().resize_to(120, 40);
    s.run(chigh);
    EXPECT_EQ(s.screen().cols(), 120);
    EXPECT_EQ(s.row(0), std::string(119 - 17, ' ') + "Monthly High Temp");
    EXPECT_NE(s.row(39).find("Day of Month"), std::string::npos);
    EXPECT_EQ(label_columns(s.screen(), day_labels()).size(), 31u);
}

// Labels that the width cannot show readably, or nothing to chart: not drawn.
TEST(Chart, RefusesWhatTheScreenCannotHold) {
    struct Case {
        int cols;
        const char* label;
        int n;
        bool drawn;
    } cases[] = {
        {80, "31", 31, true}, {80, "1st", 31, false},          // two rows of one character at 80 columns
        {200, "day 1", 31, true}, {200, "day 1 of 31", 31, false},
        {80, "1", 0, false},
    };
    for (const auto& c : cases) {
        Session s({.cols = c.cols, .rows = 30});
        const char* labels[31];
        float values[31];
        for (int k = 0; k < 31; ++k) {
            labels[k] = c.label;
            values[k] = 1;
        }
        chartenv env;
        _setvideomode(kVga16);
        _pg_initchart();
        _pg_defaultchart(&env, kColumnChart, kPlainBars);
        EXPECT_EQ(_pg_chart(&env, labels, values, static_cast<std::int16_t>(c.n)) == 0, c.drawn) << c.cols << " " << c.label;
    }
}

TEST(Chart, DrawsTheChartWindowBorderWhenItIsOn) {
    Session s;
    const char* labels[3] = {"1", "2", "3"};
    float values[3] = {1, 2, 3};
    chartenv env;
    _setvideomode(kVga16);
    _pg_initchart();
    _pg_defaultchart(&env, kColumnChart, kPlainBars);  // the border is on by default
    std::snprintf(env.maintitle.title, sizeof env.maintitle.title, "Framed");
    ASSERT_EQ(_pg_chart(&env, labels, values, 3), 0);
    EXPECT_EQ(s.cell(0, 0).ch, U'┌');
    EXPECT_EQ(s.cell(24, 79).ch, U'┘');
    EXPECT_NE(s.row(1).find("Framed"), std::string::npos);  // the chart moves inside the frame
}

TEST(ChartPalette, IndicesAreDistinctColoursOnTheBackground) {
    for (int i = 1; i < 8; ++i) {
        EXPECT_NE(chart_color(i), chart_color(0)) << i;
        for (int j = 1; j < i; ++j) EXPECT_NE(chart_color(i), chart_color(j)) << i << " " << j;
    }
    EXPECT_EQ(chart_color(0), 0u);  // black background
}

}  // namespace
}  // namespace nimbo::test
