// The station's normals: for each calendar month the mean of its monthly figures over the years
// of a period, and from them a normal high, low and rain for each day of the 366-day calendar.
//
// A month of a year counts toward the normals when at most kMostMissingDays of its days lack a
// record and no more than kMostMissingRun of them in a row. A calendar month's normal rests on the
// years of the period in which it counts; with fewer than kLeastYears of them it has none. Each
// normal is the exact mean of the counting years' figures in the stored units, rounded only when
// shown.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/calendar_day.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

constexpr int kMostMissingDays = 5, kMostMissingRun = 3;
constexpr int kLeastYears = 10;
constexpr int kStandardYears = 30;  // a standard period: 30 years ending in a year divisible by 10

// Whether a month counts, from whether each of its days has a record.
bool month_counts(std::span<const bool> recorded);
bool month_counts(const Station& s, int year, int month);

// Years first..last, both included.
struct NormalsPeriod {
    int first = 0, last = 0;
    friend bool operator==(const NormalsPeriod&, const NormalsPeriod&) = default;
};
// "1991-2020": two four-digit years, the first not after the last.
std::optional<NormalsPeriod> parse_normals_period(std::string_view text);
std::string normals_period_text(const NormalsPeriod& p);

// Where the period came from: given, the station's settings, the latest standard period in which
// the station has at least kLeastYears years with a counting month (ending no later than its last
// record), or else all its years.
enum class PeriodSource { given, settings, standard, all_years };
struct PeriodChoice {
    std::optional<NormalsPeriod> period;  // nothing for a station without records
    PeriodSource source = PeriodSource::all_years;
};
PeriodChoice choose_normals_period(const Station& s, std::optional<NormalsPeriod> given,
                                   std::optional<NormalsPeriod> settings);

// The figures a month is compared with its normal by, exact in the stored units.
struct ClimateFigures {
    std::optional<units::Exact> mean_high, mean_low, mean;  // degrees F
    std::optional<units::Exact> hdd, cdd;                   // degree-days F
    std::optional<units::Exact> rain, snow;                 // hundredths of an inch
};
// Each of them in that order: the summary's key, its quantity and the least places it reads to,
// where it lies in ClimateFigures and in a Summary, and whether a year's is the sum of its
// months' (else their mean).
struct ClimateField {
    const char* key;
    units::Quantity quantity;
    int least_places;
    std::optional<units::Exact> ClimateFigures::*figure;
    std::optional<units::Exact> Summary::*summary;
    bool summed;
};
const std::array<ClimateField, 7>& climate_fields();
// A figure as shown in the system's units (a normal, like a mean, to at least its least places).
units::Shown shown(const ClimateField& f, const units::Exact& v, units::System system);

struct MonthNormal {
    int month = 0;  // 1..12
    int years = 0;  // counting years in the period
    ClimateFigures figures;  // all nothing with fewer than kLeastYears
    // The mean days of the summary's counts (thresholds(system).temperature and .rain), shown to
    // the tenth of a day.
    std::array<std::optional<units::Exact>, units::kTemperatureCounts> temperature_days;
    std::array<std::optional<units::Exact>, units::kRainCounts> rain_days;
};

struct DayNormal {
    MonthDay date;
    std::optional<units::Exact> high, low;  // degrees F, to a millionth
    // Hundredths of an inch, each day a whole number of the steps its system shows (hundredths
    // of an inch, tenths of a mm); a month's days as shown add up to its normal as shown.
    std::optional<units::Exact> rain;
};

struct Normals {
    units::System system = units::System::us;  // whose thresholds the degree days and counts follow
    PeriodChoice choice;
    std::array<MonthNormal, 12> months;         // [0] January
    std::array<DayNormal, kCalendarDays> days;  // [0] 01-01, [59] 02-29
    const MonthNormal& month(int m) const { return months[static_cast<std::size_t>(m - 1)]; }
};

// The normals over the chosen period (every figure nothing without one), the degree days and the
// counts by the system's thresholds. A quantity's daily normals exist when all twelve months have
// its normal. Only the months asked for are worked out (the others are left with no years and no
// figures), and the daily normals only when all are.
constexpr std::array<bool, 12> kAllMonths{true, true, true, true, true, true, true, true, true, true, true, true};
Normals station_normals(const Station& s, const PeriodChoice& choice, units::System system = units::System::us,
                        const std::array<bool, 12>& months = kAllMonths);

// A month's normal of a figure as shown; nothing where there is none.
std::optional<units::Shown> normal_shown(const MonthNormal& m, const ClimateField& f, units::System system);
// A day's normal as shown: temperatures to the tenth, rain to its unit's places.
std::optional<units::Shown> day_shown(const std::optional<units::Exact>& v, units::Quantity q, units::System system);
// Calls f(rule, shown) for each of the summary's day counts in its order (the temperature
// thresholds, then the rain's), the mean days shown to the tenth.
template <class F>
void each_day_count(const MonthNormal& m, units::System system, F f) {
    const units::Thresholds& t = units::thresholds(system);
    auto tenth = [](const std::optional<units::Exact>& v) {
        return v ? std::optional(units::show(units::Quantity::count, *v, units::System::us, 1)) : std::nullopt;
    };
    for (std::size_t k = 0; k < units::kTemperatureCounts; ++k) f(t.temperature[k], tenth(m.temperature_days[k]));
    for (std::size_t k = 0; k < units::kRainCounts; ++k) f(t.rain[k], tenth(m.rain_days[k]));
}

// The daily normals of a real day of any year.
const DayNormal& day_normal(const Normals& n, const Date& d);
// The normal rain from 1 January through the day: the running total of the daily
// normals, with 29 February's on the 28th in a common year, so that each month's end reaches the
// sum of the months' normals as shown; nothing without daily rain normals.
std::optional<units::Exact> normal_rain_through(const Normals& n, const Date& d);

constexpr std::array<bool, 12> kWholeYear{true, true, true, true, true, true, true, true, true, true, true, true};
// The year's normal (month 0; years the fewest of its months'): for each figure the sum (degree
// days, rain, snow, day counts) or the mean of the months' normals, of all twelve or of those
// marked in months ([0] January); nothing for a figure one of them lacks.
MonthNormal year_normal(const Normals& n, const std::array<bool, 12>& months = kWholeYear);

}  // namespace nimbo::station
