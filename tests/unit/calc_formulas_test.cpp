/*
 * Checks the calculators' arithmetic by calling the formula functions directly, without their
 * screens. Most tests walk a table of inputs and compare the result as printed text, so rounding
 * to two decimals is part of what they fix. Where the print would hide a difference, the numbers
 * themselves are compared. The dew point is also held against a second formula computed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "calc/indices.hpp"
#include "calc/units.hpp"

namespace nimbo::test {
namespace {

// A value as the calculators print it.
std::string shown(double value) {
    // The width of 7 is a minimum: 37.78 gets two leading blanks, while 3936999936.00 takes its
    // full 13 characters. The largest float needs 42, so 64 is enough for finite floats.
    char out[64];
    std::snprintf(out, sizeof out, "%7.2lf", value);
    return out;
}

struct ConversionCase {
    // Returns a float, so shown prints that float widened again, with the digits it lost.
    float (*formula)(double);
    double innum;
    const char* printed;
};

TEST(Conversions, PrintTheSinglePrecisionResult) {
    const ConversionCase cases[] = {
        {fahrenheit_to_celsius, 100, "  37.78"},
        {fahrenheit_to_celsius, 212, " 100.00"},
        {fahrenheit_to_celsius, -40, " -40.00"},
        {fahrenheit_to_celsius, 0, " -17.78"},
        {celsius_to_fahrenheit, 37, "  98.60"},
        {celsius_to_fahrenheit, -40, " -40.00"},
        {centimeters_to_inches, 2.54, "   1.00"},
        {centimeters_to_inches, 100, "  39.37"},
        {centimeters_to_inches, 1e10, "3936999936.00"},  // 3937000000 does not fit in 24 bits
        {inches_to_centimeters, 12, "  30.48"},
        {centimeters_to_inches, 1e39, "    inf"},       // beyond the float range
        {inches_to_centimeters, -1e39, "   -inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.formula(c.innum)), c.printed) << c.innum;
}

TEST(Conversions, KeepThirtyTwoBitsAndTheWrittenConstants) {
    EXPECT_EQ(static_cast<double>(celsius_to_fahrenheit(37)), static_cast<double>(98.6f));
    EXPECT_NE(static_cast<double>(celsius_to_fahrenheit(37)), 98.6);
    // 0.3937 is not 1 / 2.54: there and back does not come home.
    EXPECT_EQ(shown(inches_to_centimeters(centimeters_to_inches(1000))), "1000.00");
    // 393.7 inches times 2.54 is about 999.998, which prints as 1000.00 but is not 1000.
    EXPECT_NE(inches_to_centimeters(centimeters_to_inches(1000)), 1000.0f);
}

TEST(Conversions, SingleRoundsToNearestUpToTheFloatRange) {
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(single(1.0 / 3), 1.0f / 3);
    EXPECT_EQ(single(largest), largest);
    EXPECT_EQ(single(0x1.fffffefffffffp+127), largest);  // just under halfway to 2^128
    EXPECT_EQ(single(0x1.ffffffp+127), inf);             // halfway rounds to even: infinity
    EXPECT_EQ(single(-0x1.ffffffp+127), -inf);
    EXPECT_EQ(single(std::numeric_limits<double>::infinity()), inf);
    EXPECT_TRUE(std::isnan(single(std::nan(""))));
}

// v is the wind speed here, and the relative humidity in percent in the dew point and humidity
// index tables.
struct ChillCase {
    double t, v;
    const char* printed;
};

TEST(WindChill, PrintsTheRoundedEquivalentOrTheAirTemperature) {
    const ChillCase cases[] = {
        {30, 20, "   4.00"},
        {10, 15, " -18.00"},
        {40, 10, "  28.00"},
        {70.5, 5, "  70.50"},  // index below 506.784: the air temperature, unrounded
        {32, 0, "  32.00"},
        {0, 0, "  48.00"},     // calm but cold: above the air temperature
        {100, 20, " 100.00"},  // air warmer than skin: negative index
        {30, -5, "  30.00"},   // a negative wind has no square root: the air temperature
        {30.25, -0.5, "  30.25"},
        {30, std::numeric_limits<double>::infinity(), "  30.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(wind_chill(c.t, c.v)), c.printed) << c.t << " F, " << c.v << " mph";
}

TEST(WindChill, TurnsOnAtAnIndexOf506784) {
    EXPECT_EQ(shown(chill_temperature(45.3, 506.78)), "  45.30");
    // The threshold itself already counts as chill: the result jumps from 45.3 to 50, then falls
    // one degree for each 12.3 of index, rounded to a whole degree.
    EXPECT_EQ(shown(chill_temperature(45.3, 506.784)), "  50.00");
    EXPECT_EQ(shown(chill_temperature(45.3, 506.784 + 12.3 * 5.4)), "  45.00");  // 44.6 rounds up
    EXPECT_EQ(shown(chill_temperature(45.3, 506.784 + 12.3 * 5.6)), "  44.00");  // 44.4 rounds down
    EXPECT_EQ(shown(chill_temperature(45.3, 506.784 + 12.3 * 60.6)), " -11.00"); // -10.6 rounds to -11
    // NaN fails every ordered comparison, so the air temperature must be the fallback when index
    // >= 506.784 does not hold; a check for index < 506.784 would let NaN through.
    EXPECT_EQ(shown(chill_temperature(45.3, std::nan(""))), "  45.30");

    // The same edge reached from typed values: at 45.3 F the index crosses 506.784 between 2 and 3 mph.
    double below = 2.0, above = 3.0;
    // Stops the test unless the two winds lie on either side of the threshold, since the results
    // below would then say nothing about the edge.
    ASSERT_LT(chill_index(45.3, below), 506.784);
    ASSERT_GT(chill_index(45.3, above), 506.784);
    EXPECT_EQ(shown(wind_chill(45.3, below)), "  45.30");
    EXPECT_EQ(shown(wind_chill(45.3, above)), "  48.00");  // index 529.88
}

// Dew point by the Magnus formula over water, as an independent check.
double magnus_dew_point(double t_f, double rh) {
    constexpr double a = 17.62, b = 243.12;
    double t = (t_f - 32) * 5 / 9;
    // The logarithm needs rh above 0. At 100 it is 0, and the next line then gives back t in
    // Fahrenheit.
    double g = std::log(rh / 100) + a * t / (b + t);
    return b * g / (a - g) * 9 / 5 + 32;
}

TEST(DewPoint, PrintsThePublishedApproximation) {
    const ChillCase cases[] = {
        {70, 100, "  70.00"},
        {80, 50, "  59.80"},
        {90, 30, "  54.30"},
        {80, 150, " 100.19"},  // above saturation: above the temperature
    };
    for (const auto& c : cases) EXPECT_EQ(shown(dew_point(c.t, c.v)), c.printed) << c.t << " F, " << c.v << " %";
}

TEST(DewPoint, IsTheTemperatureAtSaturation) {
    // A step of 0.25 is exact in binary, so t reaches 120 without drift.
    for (double t = -20; t <= 120; t += 0.25) EXPECT_EQ(shown(dew_point(t, 100)), shown(t)) << t;
}

TEST(DewPoint, AgreesWithMagnusWithinOneDegree) {
    for (int t = 0; t <= 110; t += 5)
        for (int rh = 20; rh <= 100; rh += 5)
            EXPECT_NEAR(dew_point(t, rh), magnus_dew_point(t, rh), 1.0) << t << " F, " << rh << " %";
}

TEST(TemperatureHumidityIndex, PrintsTheExamples) {
    // Each expected value is t * (0.8 + k), with k from the coefficient table below: 100 * (0.8 +
    // 0.1667) = 96.67 at 89 %, 100 * (0.8 + 0.18) = 98.00 at 90 %.
    const ChillCase cases[] = {
        {90, 50, "  79.65"}, {80, 100, "  79.60"}, {100, 89, "  96.67"},
        {100, 90, "  98.00"}, {70, 59, "  61.95"}, {70, 60, "  64.63"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(temperature_humidity_index(c.t, c.v)), c.printed) << c.t << " F, " << c.v << " %";
}

TEST(TemperatureHumidityIndex, CoefficientChangesAboveEachWholeBoundary) {
    // 59, 69, 79, 89 and 94 still belong to the lower step; half a percent more moves to the next.
    const struct {
        double h, k;
    } cases[] = {
        {-10, 0.085},  {59, 0.085},   {59.5, 0.1233}, {60, 0.1233}, {69, 0.1233}, {69.5, 0.145},
        {70, 0.145},   {79, 0.145},   {79.5, 0.1667}, {80, 0.1667}, {89, 0.1667}, {89.5, 0.18},
        {90, 0.18},    {94, 0.18},    {94.5, 0.195},  {95, 0.195},  {150, 0.195},
    };
    for (const auto& c : cases) EXPECT_EQ(thi_coefficient(c.h), c.k) << c.h << " %";
}

}  // namespace
}  // namespace nimbo::test
