// The units table: conversions from the stored units and their rounding, worked by hand, and the
// day counts' thresholds at their edges in both systems.
#include <gtest/gtest.h>

#include "weatherlog/month/units.hpp"

namespace nimbo::test {
namespace {

using units::Exact;
using units::Quantity;
using units::System;

TEST(Units, ConversionsAndRoundingByHand) {
    struct Case {
        Quantity q;
        Exact stored;
        System system;
        int least_places;
        const char* shown;
    };
    const Case cases[] = {
        {Quantity::temperature, {32, 1}, System::metric, 0, "0.0"},
        {Quantity::temperature, {31, 1}, System::metric, 0, "-0.6"},   // -0.555..
        {Quantity::temperature, {77, 1}, System::metric, 0, "25.0"},
        {Quantity::temperature, {-40, 1}, System::metric, 0, "-40.0"},
        {Quantity::temperature, {33, 1}, System::metric, 0, "0.6"},    // 0.555.. half away from zero
        {Quantity::temperature, {1217, 20}, System::metric, 0, "16.0"},  // a mean of 60.85 F is 16.027.. C
        {Quantity::temperature, {605, 20}, System::us, 1, "30.3"},    // 30.25 F rounds up
        {Quantity::temperature, {-605, 20}, System::us, 1, "-30.3"},
        {Quantity::temperature, {56, 1}, System::us, 0, "56"},
        {Quantity::rain, {1, 1}, System::metric, 0, "0.3"},  // 0.01 in is 0.254 mm
        {Quantity::rain, {1, 1}, System::us, 0, "0.01"},
        {Quantity::rain, {192, 1}, System::metric, 0, "48.8"},  // 1.92 in: 48.768 mm
        {Quantity::snow, {250, 1}, System::metric, 0, "6.4"},   // 2.50 in: 6.35 cm
        {Quantity::pressure, {2992, 1}, System::metric, 0, "1013.2"},
        {Quantity::pressure, {3012, 1}, System::us, 0, "30.12"},
        {Quantity::speed, {10, 1}, System::metric, 0, "16"},  // 16.09 km/h
        {Quantity::speed, {10, 1}, System::us, 0, "10"},
        {Quantity::degree_days, {9, 1}, System::metric, 0, "5.0"},
        {Quantity::degree_days, {1, 2}, System::us, 1, "0.5"},
        {Quantity::percent, {69, 1}, System::metric, 0, "69"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units::show(c.q, c.stored, c.system, c.least_places).text(), c.shown)
            << static_cast<int>(c.q) << " " << c.stored.num << "/" << c.stored.den << " " << units::system_name(c.system);
    // A figure far beyond any reading is held at the ends of its type, never wrapped.
    EXPECT_EQ(units::show(Quantity::speed, Exact{INT64_MAX, 1}, System::metric).steps, INT64_MAX);
    // The metric degree-day base is 18 C.
    EXPECT_EQ(units::show(Quantity::temperature, units::thresholds(System::metric).degree_day_base, System::metric).text(), "18.0");
}

TEST(Units, ThresholdEdgesInBothSystems) {
    // rule key, stored reading, counted
    struct Case {
        System system;
        const char* key;
        std::int64_t stored;
        bool counted;
    };
    const Case cases[] = {
        {System::us, "high_ge_90", 90, true},   {System::us, "high_ge_90", 89, false},
        {System::us, "high_le_32", 32, true},   {System::us, "low_le_32", 32, true},
        {System::us, "low_le_0", 0, true},      {System::us, "low_le_0", 1, false},
        {System::us, "rain_ge_0_01", 1, true},  {System::us, "rain_ge_0_01", 0, false},
        {System::us, "rain_ge_1_00", 100, true}, {System::us, "rain_ge_1_00", 99, false},
        // 77 F is 25.0 C, a summer day; 76 F is not. 86 F is 30.0 C.
        {System::metric, "high_ge_25", 77, true}, {System::metric, "high_ge_25", 76, false},
        {System::metric, "high_ge_30", 86, true}, {System::metric, "high_ge_30", 85, false},
        // A low of 32 F (0 C) is a frost day in US units (<= 32) but not in metric (< 0 C).
        {System::metric, "low_lt_0", 32, false},  {System::metric, "low_lt_0", 31, true},
        {System::metric, "high_lt_0", 32, false}, {System::metric, "high_lt_0", 31, true},
        // 0.04 in is 1.016 mm; 0.39 in 9.906 mm; 0.79 in 20.066 mm.
        {System::metric, "rain_ge_1", 4, true},   {System::metric, "rain_ge_1", 3, false},
        {System::metric, "rain_ge_10", 40, true}, {System::metric, "rain_ge_10", 39, false},
        {System::metric, "rain_ge_20", 79, true}, {System::metric, "rain_ge_20", 78, false},
    };
    for (const Case& c : cases) {
        const units::Thresholds& t = units::thresholds(c.system);
        const units::CountRule* rule = nullptr;
        for (const units::CountRule& r : t.temperature)
            if (std::string_view(r.key) == c.key) rule = &r;
        for (const units::CountRule& r : t.rain)
            if (std::string_view(r.key) == c.key) rule = &r;
        ASSERT_NE(rule, nullptr) << c.key;
        EXPECT_EQ(units::counts(*rule, c.stored), c.counted) << c.key << " " << c.stored;
    }
    EXPECT_EQ(units::parse_system("metric"), System::metric);
    EXPECT_EQ(units::parse_system("us"), System::us);
    EXPECT_EQ(units::parse_system("US"), std::nullopt);
}

}  // namespace
}  // namespace nimbo::test
