// The page charts' drawing: round axis steps, numbers without "-0", a dry day's mark apart from a
// day without a record, a band only where both edges are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "site/page_chart.hpp"

namespace nimbo::test {
namespace {

TEST(PageChart, AxisStepsAreRoundAndHoldTheRange) {
    struct Case {
        double lo, hi, want_lo, want_hi, want_step;
    } cases[] = {
        {7, 61, 0, 80, 20},      // at most five steps of a round size
        {-12.2, 16.1, -20, 20, 10},
        {10, 22, 10, 22.5, 2.5},
        {0, 0.7, 0, 0.8, 0.2},
        {0, 0.03, 0, 0.03, 0.01},
        {-40, 110, -50, 150, 50},
        {50, 50, 49, 51, 0.5},   // one value: a range around it
    };
    for (const Case& c : cases) {
        const AxisSteps a = axis_steps(c.lo, c.hi);
        EXPECT_NEAR(a.lo, c.want_lo, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(a.hi, c.want_hi, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(a.step, c.want_step, 1e-9) << c.lo << ".." << c.hi;
    }
}

TEST(PageChart, NumbersReadAsShown) {
    EXPECT_EQ(chart_number(-0.04), "0.0");
    EXPECT_EQ(chart_number(2.25, 2), "2.25");
    EXPECT_EQ(chart_number(-12.25), "-12.3");
}

TEST(PageChart, ADryDayIsMarkedAndADayWithoutARecordIsNot) {
    PageChart chart("rain", "Daily rain", "in", 3, 0, 1);
    chart.column(0, 0.5, Html(" data-date=\"d1\""));
    chart.column(1, 0, Html(" data-date=\"d2\""));  // dry
    // day 3: no record, nothing drawn
    const std::string svg = chart.figure("desc", {}).str();
    EXPECT_NE(svg.find("class=\"col\""), std::string::npos);
    EXPECT_NE(svg.find("<rect class=\"dry\""), std::string::npos);
    EXPECT_EQ(svg.find("d3"), std::string::npos);
    EXPECT_NE(svg.find("role=\"img\""), std::string::npos);
    EXPECT_NE(svg.find("<title id=\"rain-t\">Daily rain</title><desc id=\"rain-d\">desc</desc>"), std::string::npos);
}

TEST(PageChart, ABandRunsOnlyWhereBothEdgesAreKnown) {
    PageChart chart("range", "Range", "F", 4, 0, 100);
    chart.band({10, 10, std::nullopt, 10}, {20, 20, 20, 20}, "normal");
    const std::string svg = chart.figure("desc", {}).str();
    // Two pieces: days 1-2 and day 4, each closed.
    const auto d = svg.find("class=\"normal\" d=\"");
    ASSERT_NE(d, std::string::npos);
    const std::string path = svg.substr(d, svg.find("\"/>", d) - d);
    EXPECT_EQ(std::count(path.begin(), path.end(), 'Z'), 2) << path;
}

TEST(PageChart, BarsOfAKindAreOnePathInTheOrderOfTheirKeys) {
    PageChart chart("range", "Range", "F", 2, 0, 100);
    chart.bar(0, 10, 20, "bar", "2026-01-01");
    chart.bar(1, 50, 50, "bar", "2026-01-02");  // a day whose high is its low: still a bar
    const std::string svg = chart.figure("desc", {}).str();
    EXPECT_NE(svg.find("<path class=\"bar\" data-keys=\"2026-01-01 2026-01-02\" d=\"M"), std::string::npos) << svg;
    EXPECT_NE(svg.find("v2.0h"), std::string::npos) << svg;  // two units tall at least
}

}  // namespace
}  // namespace nimbo::test
