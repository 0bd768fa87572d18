/*
 * Checks how scale_axis turns a list of floats into an axis minimum, maximum and round step, and
 * how tick_labels writes the ticks of that scale. The tables pair data and a limit on the number
 * of intervals with the expected scale or labels. Data without a finite value must give an empty
 * result, so a scale is dereferenced where the data has a finite value.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/chart/axis_scale.hpp"

namespace nimbo {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The expected steps are 1, 2 or 5 times a power of ten. For {-1, 9} with 5 intervals, a step of 2
// would run from -2 to 10 and take six, so the step becomes 5 and the axis runs from -5 to 10.
TEST(AxisScale, RoundTicksCoverTheDataAndZero) {
    struct Case {
        std::vector<float> data;
        int max_intervals;
        double min, max, step;
    } cases[] = {
        {{20, 35, 28}, 9, 0, 35, 5},            // zero joins the range
        {{-12, 40}, 9, -20, 40, 10},           // winter lows below zero
        {{-5, -30}, 9, -30, 0, 5},             // all below zero
        {{0, 100, 55}, 9, 0, 100, 20},
        {{7}, 7, 0, 7, 1},                     // a step that is exactly round stays
        {{100}, 10, 0, 100, 10},
        {{0.25f, 1.3f}, 9, 0, 1.4, 0.2},
        {{1.4f}, 7, 0, 1.4, 0.2},              // a value on a tick adds no interval
        {{0.05f, -0.03f}, 8, -0.03, 0.05, 0.01},
        {{-1, 9}, 5, -5, 10, 5},               // rounding out both ends needs the next step
        {{-1, 1}, 1, -1, 1, 1},                // two intervals at the least
        {{0, 0}, 9, 0, 1, 0.2},                // nothing but zeros
        {{kNan, 5, kInf, -kInf}, 9, 0, 5, 1},  // non-finite values are left out
        {{FLT_MAX}, 9, 0, 3.5e38, 5e37},
        {{-FLT_MAX, FLT_MAX}, 9, -4e38, 4e38, 1e38},
        {{1e-40f}, 9, 0, 1e-40, 2e-41},
    };
    for (const auto& c : cases) {
        auto s = scale_axis(c.data, c.max_intervals);
        ASSERT_TRUE(s) << c.min << ".." << c.max;
        // The tolerance is a fraction of the step because the steps range from 2e-41 to 1e38. A
        // maximum of 3.5e38 is beyond FLT_MAX, so the scale has to be held in a type wider than
        // float.
        EXPECT_NEAR(s->min, c.min, c.step * 1e-6) << c.min << ".." << c.max;
        EXPECT_NEAR(s->max, c.max, c.step * 1e-6) << c.min << ".." << c.max;
        EXPECT_NEAR(s->step, c.step, c.step * 1e-6) << c.min << ".." << c.max;
        // A limit of 1 still allows two intervals, as the {-1, 1} row needs.
        EXPECT_LE(s->intervals(), std::max(c.max_intervals, 2));
    }
}

TEST(AxisScale, NothingWithoutAFiniteValue) {
    EXPECT_FALSE(scale_axis(std::vector<float>{kNan, kInf, -kInf}, 9));
    EXPECT_FALSE(scale_axis(std::vector<float>{}, 9));
}

TEST(AxisScale, TickLabelsShareOneStyle) {
    struct Case {
        std::vector<float> data;
        int max_intervals;
        std::vector<std::string> labels;
    } cases[] = {
        {{-12, 40}, 9, {"-20", "-10", "0", "10", "20", "30", "40"}},
        {{1.3f}, 9, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4"}},
        {{0.05f}, 9, {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"}},
        {{-32768, 32767}, 9, {"-40000", "-30000", "-20000", "-10000", "0", "10000", "20000", "30000", "40000"}},
        {{FLT_MAX}, 9, {"0", "5e+37", "1e+38", "1.5e+38", "2e+38", "2.5e+38", "3e+38", "3.5e+38"}},
        {{2e-9f}, 2, {"0", "1e-09", "2e-09"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tick_labels(*scale_axis(c.data, c.max_intervals)), c.labels);
}

}  // namespace
}  // namespace nimbo
