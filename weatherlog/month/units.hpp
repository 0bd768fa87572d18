// The units figures are shown in, in one table: for each quantity the unit it is stored in and
// the unit, conversion and precision it is shown in under each unit system. What is stored never
// changes; a figure is worked out exactly from the stored values and rounded once, half away from
// zero, when it is shown. The counts of days and the degree-day base of each system are here too.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbo::units {

enum class System { us, metric };
// "us" or "metric"; nothing for any other text.
std::optional<System> parse_system(std::string_view text);
const char* system_name(System s);

enum class Quantity {
    temperature,  // stored in whole degrees F
    degree_days,  // a difference of temperature over days: degree-days F
    rain,         // hundredths of an inch
    snow,         // hundredths of an inch
    pressure,     // hundredths of an inch of mercury
    speed,        // miles per hour
    percent,      // humidity, cloud cover
    count,        // days, records
    elevation,    // metres
};

// An exact amount in a quantity's stored unit: num / den, den above zero (a mean is its sum over
// its days).
struct Exact {
    std::int64_t num = 0, den = 1;
};
std::strong_ordering compare(const Exact& a, const Exact& b);
inline bool operator==(const Exact& a, const Exact& b) { return compare(a, b) == 0; }  // the same amount

// How a quantity reads in one system: its label ("C"), its label on a page ("°C", UTF-8), the
// places it is shown to, and the conversion from the stored unit: (stored + offset) * num / den.
struct ShownUnit {
    const char* label;
    const char* page_label;
    int places;
    std::int64_t offset, num, den;
};
struct UnitRow {
    Quantity quantity;
    const char* stored;  // the stored unit's name
    ShownUnit us, metric;
};
const std::array<UnitRow, 9>& unit_table();
const ShownUnit& shown_unit(Quantity q, System s);

// A figure as shown: steps of 10^-places of the shown unit.
struct Shown {
    std::int64_t steps = 0;
    int places = 0;
    double value() const;      // steps / 10^places
    std::string text() const;  // "-0.6", "1013.2", "16"
};
// A stored amount in the system's unit, rounded half away from zero to the unit's places or to
// least_places when that is finer (a mean of whole degrees F reads to the tenth).
Shown show(Quantity q, const Exact& v, System s, int least_places = 0);
inline Shown show(Quantity q, std::int64_t stored, System s, int least_places = 0) {
    return show(q, Exact{stored, 1}, s, least_places);
}
// What a shown figure is in the stored unit, exactly: show of it gives it back.
Exact stored_of(Quantity q, const Shown& v, System s);

// The days a summary counts: a reading against a threshold in the system's own units.
enum class Reading { high, low, rain };
enum class Compare { ge, lt, le };
struct CountRule {
    const char* key;      // "high_ge_90", "high_ge_25"
    System system;        // whose units the threshold is in
    Reading reading;
    Compare compare;
    std::int64_t value;   // the threshold in steps of 10^-places of the shown unit
    int places;
    const char* text;     // as the summary's text says it: "max >= 90", "rain >= 0.01", ">= 0.10"
    const char* head;     // a column head of at most 6 characters: ">=90", ">=.01"
    const char* heading;  // as a page says it (UTF-8): "Days high ≥ 90"
};
// Whether a stored reading (whole degrees F, hundredths of an inch) is counted by the rule.
bool counts(const CountRule& rule, std::int64_t stored);

constexpr std::size_t kTemperatureCounts = 4, kRainCounts = 3;
struct Thresholds {
    Exact degree_day_base;  // in degrees F: 65, or 18 C (64.4 F)
    const char* base_text;  // "65 F", "18 C"
    std::array<CountRule, kTemperatureCounts> temperature;
    std::array<CountRule, kRainCounts> rain;
};
const Thresholds& thresholds(System s);

// Beyond what any gauge or barometer reads, in inches.
inline constexpr float kMostAmount = 1e6f;

// A stored amount as the hundredths it was typed as: 0.01 kept in single precision is slightly
// below 0.01 and still one hundredth. Nothing for a number that is not finite or lies beyond
// kMostAmount.
std::optional<std::int32_t> hundredths(float amount);

// A whole number divided and rounded half away from zero.
std::int64_t rounded_div(std::int64_t num, std::int64_t den);
// Exact sums and products wider than any stored amount, and their division rounded the same way.
__extension__ typedef __int128 Wide;
Wide wide_rounded_div(Wide num, Wide den);
// Fixed-point text: 453 with 1 place is "45.3", -5 with 2 places "-0.05" (places 0 to 3).
std::string fixed_text(std::int64_t units, int places);

}  // namespace nimbo::units
