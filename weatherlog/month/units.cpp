/*
 * Converts stored weather figures into the units of either system and back, and tests daily
 * readings against each system's thresholds. One table of integer ratios drives it: show puts
 * amount and conversion into a single 128-bit fraction and rounds it once, stored_of runs the same
 * formula backwards, and counts compares without dividing at all. Results go back to 64 bits
 * through clamped. The tables are constant and no other state is kept, so calls may come in any
 * order.
 */
#include "weatherlog/month/units.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace nimbo::units {

namespace {

// The literal is split because a hex escape takes in every hex digit after it; unsplit, the F here
// and the C below would be read as part of the escape.
constexpr const char* kDegF = "\xC2\xB0" "F";
constexpr const char* kDegC = "\xC2\xB0" "C";

// 1 inch is 25.4 mm exactly; 1 mile 1.609344 km; 1 inch of mercury 33.86389 hPa. The rows are in
// the order of Quantity.
constexpr std::array<UnitRow, 9> kUnits = {{
    {Quantity::temperature, "F", {"F", kDegF, 0, 0, 1, 1}, {"C", kDegC, 1, -32, 5, 9}},
    {Quantity::degree_days, "F-days", {"F", kDegF, 0, 0, 1, 1}, {"C", kDegC, 1, 0, 5, 9}},
    {Quantity::rain, "hundredths of an inch", {"in", "in", 2, 0, 1, 100}, {"mm", "mm", 1, 0, 254, 1000}},
    {Quantity::snow, "hundredths of an inch", {"in", "in", 2, 0, 1, 100}, {"cm", "cm", 1, 0, 254, 10000}},
    {Quantity::pressure, "hundredths of an inch of mercury", {"inHg", "inHg", 2, 0, 1, 100},
     {"hPa", "hPa", 1, 0, 3386389, 10000000}},
    {Quantity::speed, "mph", {"mph", "mph", 0, 0, 1, 1}, {"km/h", "km/h", 0, 0, 1609344, 1000000}},
    {Quantity::percent, "%", {"%", "%", 0, 0, 1, 1}, {"%", "%", 0, 0, 1, 1}},
    {Quantity::count, "", {"", "", 0, 0, 1, 1}, {"", "", 0, 0, 1, 1}},
    {Quantity::elevation, "m", {"ft", "ft", 0, 0, 1250, 381}, {"m", "m", 0, 0, 1, 1}},  // 1 ft is 0.3048 m
}};

Wide power10(int places) {
    Wide p = 1;
    for (int i = 0; i < places; ++i) p *= 10;
    return p;
}

// Saturates at the 64-bit limits, where a plain cast would wrap to an unrelated number.
std::int64_t clamped(Wide v) {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
    return v < lo ? lo : v > hi ? hi : static_cast<std::int64_t>(v);
}

}  // namespace

// den must not be zero. Its sign is moved to num first, so that num alone decides which way to
// round. Division truncates toward zero, so a remainder of at least half pushes q outward: -5 / 2
// gives q -2, r -1, and then -3.
Wide wide_rounded_div(Wide num, Wide den) {
    if (den < 0) num = -num, den = -den;
    Wide q = num / den, r = num % den;
    if (2 * (r < 0 ? -r : r) >= den) q += num < 0 ? -1 : 1;
    return q;
}

std::optional<System> parse_system(std::string_view text) {
    if (text == "us") return System::us;
    if (text == "metric") return System::metric;
    return std::nullopt;
}

const char* system_name(System s) { return s == System::us ? "us" : "metric"; }

// Cross-multiplying keeps the order only because both denominators are above zero; 1/2 and 2/4
// both give 4 and compare equal.
std::strong_ordering compare(const Exact& a, const Exact& b) {
    return static_cast<Wide>(a.num) * b.den <=> static_cast<Wide>(b.num) * a.den;
}

const std::array<UnitRow, 9>& unit_table() { return kUnits; }

const ShownUnit& shown_unit(Quantity q, System s) {
    const UnitRow& row = kUnits[static_cast<std::size_t>(q)];
    return s == System::us ? row.us : row.metric;
}

double Shown::value() const { return static_cast<double>(steps) / static_cast<double>(power10(places)); }

std::string Shown::text() const { return fixed_text(steps, places); }

// The offset is scaled by v.den so that it joins the sum before any division. A mean of 131/2 F in
// metric is (131 - 64) * 5 * 10 = 3350 over 18, which rounds to 186 steps, or 18.6 C.
Shown show(Quantity q, const Exact& v, System s, int least_places) {
    const ShownUnit& u = shown_unit(q, s);
    int places = u.places > least_places ? u.places : least_places;
    Wide num = (static_cast<Wide>(v.num) + static_cast<Wide>(u.offset) * v.den) * u.num * power10(places);
    return {clamped(wide_rounded_div(num, static_cast<Wide>(v.den) * u.den)), places};
}

// 18.6 C gives 186 * 9 + 32 * 50 = 3274 over 50, or 65.48 F. The denominator stays above zero, as
// Exact requires, because every num in the table is positive.
Exact stored_of(Quantity q, const Shown& v, System s) {
    const ShownUnit& u = shown_unit(q, s);
    // stored = steps / 10^places * den / num - offset
    const Wide den = static_cast<Wide>(u.num) * power10(v.places);
    return {clamped(static_cast<Wide>(v.steps) * u.den - static_cast<Wide>(u.offset) * den), clamped(den)};
}

// Cross-multiplied so that rounding cannot move a day over the threshold: 86 F against 30 C is 54
// * 5 = 270 on one side and 30 * 9 = 270 on the other, so ge counts it.
bool counts(const CountRule& rule, std::int64_t stored) {
    const ShownUnit& u = shown_unit(rule.reading == Reading::rain ? Quantity::rain : Quantity::temperature, rule.system);
    // Both sides in the shown unit times den * 10^places, exactly.
    Wide reading = (static_cast<Wide>(stored) + u.offset) * u.num * power10(rule.places);
    Wide threshold = static_cast<Wide>(rule.value) * u.den;
    switch (rule.compare) {
    case Compare::ge: return reading >= threshold;
    case Compare::lt: return reading < threshold;
    case Compare::le: return reading <= threshold;
    }
    // Each enumerator returns above; this covers only a value outside the enum.
    return false;
}

const Thresholds& thresholds(System s) {
    using enum Reading;
    using enum Compare;
    constexpr System us = System::us, metric = System::metric;
    // Static, so the returned reference stays valid after the call.
    static const Thresholds kUs = {
        {65, 1},
        "65 F",
        {{{"high_ge_90", us, high, ge, 90, 0, "max >= 90", ">=90", "Days high \xE2\x89\xA5 90"},
          {"high_le_32", us, high, le, 32, 0, "max <= 32", "<=32", "Days high \xE2\x89\xA4 32"},
          {"low_le_32", us, low, le, 32, 0, "min <= 32", "<=32", "Days low \xE2\x89\xA4 32"},
          {"low_le_0", us, low, le, 0, 0, "min <= 0", "<=0", "Days low \xE2\x89\xA4 0"}}},
        {{{"rain_ge_0_01", us, rain, ge, 1, 2, "rain >= 0.01", ">=.01", "Days rain \xE2\x89\xA5 0.01"},
          {"rain_ge_0_10", us, rain, ge, 10, 2, ">= 0.10", ">=.10", "Days rain \xE2\x89\xA5 0.10"},
          {"rain_ge_1_00", us, rain, ge, 100, 2, ">= 1.00", ">=1.00", "Days rain \xE2\x89\xA5 1.00"}}},
    };
    // The metric climate indices: summer days (high >= 25 C), high >= 30 C, ice days (high below
    // 0 C), frost days (low below 0 C); 18 C (64.4 F) the degree-day base.
    static const Thresholds kMetric = {
        {322, 5},
        "18 C",
        {{{"high_ge_25", metric, high, ge, 25, 0, "max >= 25", ">=25", "Days high \xE2\x89\xA5 25"},
          {"high_ge_30", metric, high, ge, 30, 0, "max >= 30", ">=30", "Days high \xE2\x89\xA5 30"},
          {"high_lt_0", metric, high, lt, 0, 0, "max < 0", "<0", "Days high < 0"},
          {"low_lt_0", metric, low, lt, 0, 0, "min < 0", "<0", "Days low < 0"}}},
        {{{"rain_ge_1", metric, rain, ge, 1, 0, "rain >= 1", ">=1", "Days rain \xE2\x89\xA5 1"},
          {"rain_ge_10", metric, rain, ge, 10, 0, ">= 10", ">=10", "Days rain \xE2\x89\xA5 10"},
          {"rain_ge_20", metric, rain, ge, 20, 0, ">= 20", ">=20", "Days rain \xE2\x89\xA5 20"}}},
    };
    return s == System::us ? kUs : kMetric;
}

std::optional<std::int32_t> hundredths(float amount) {
    // NaN compares false with any limit, so it needs the separate finite test. The limit also
    // keeps the result within 100,000,000, which fits 32 bits.
    if (!std::isfinite(amount) || std::fabs(amount) > kMostAmount) return std::nullopt;
    return static_cast<std::int32_t>(std::lround(static_cast<double>(amount) * 100.0));
}

// Clamping matters for the lowest 64-bit value divided by -1, whose quotient is one above the
// highest.
std::int64_t rounded_div(std::int64_t num, std::int64_t den) { return clamped(wide_rounded_div(num, den)); }

std::string fixed_text(std::int64_t units, int places) {
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // Negated as unsigned, since the lowest 64-bit value has no signed positive counterpart. The
    // sign is printed separately because the whole part can be zero: -5 with 2 places splits into
    // 0 and 5, padded to "-0.05".
    std::uint64_t mag = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    char text[32];
    if (places == 0)
        std::snprintf(text, sizeof text, "%s%llu", units < 0 ? "-" : "", static_cast<unsigned long long>(mag));
    else
        std::snprintf(text, sizeof text, "%s%llu.%0*llu", units < 0 ? "-" : "", static_cast<unsigned long long>(mag / scale),
                      places, static_cast<unsigned long long>(mag % scale));
    return text;
}

}  // namespace nimbo::units
