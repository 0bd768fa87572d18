// The station's normals: for each calendar month the mean of its monthly figures over the years
// of a period, and from them a normal high, low and rain for each day of the 366-day calendar.
//
// A month of a year counts toward the normals when at most kMostMissingDays of its days lack a
// record and no more than kMostMissingRun of them in a row. A calendar month's normal rests on the
// years of the period in which it counts; with fewer than kLeastYears of them it has none. Each
// normal is held as the summary holds its figure (tenths of a degree, hundredths of an inch), a
// day count in tenths of a day, rounded half away from zero.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The figures a month is compared with its normal by, in the summary's units.
struct ClimateFigures {
    std::optional<std::int64_t> mean_high, mean_low, mean, hdd, cdd;  // tenths of a degree
    std::optional<std::int64_t> rain, snow;                           // hundredths of an inch
};
// Each of them in that order: the summary's key, its places, where it lies in ClimateFigures and
// in a Summary, and whether a year's is the sum of its months' (else their mean).
struct ClimateField {
    const char* key;
    int places;
    std::optional<std::int64_t> ClimateFigures::*figure;
    std::optional<std::int64_t> Summary::*summary;
    bool summed;
};
const std::array<ClimateField, 7>& climate_fields();

// The summary's day counts (the fields of whole days but the number of records), whose normals
// are kept in tenths of a day.
std::vector<const SummaryField*> day_count_fields();

struct MonthNormal {
    int month = 0;  // 1..12
    int years = 0;  // counting years in the period
    ClimateFigures figures;                           // all nothing with fewer than kLeastYears
    std::vector<std::optional<std::int64_t>> counts;  // tenths of a day, one per day_count_fields()
};

struct DayNormal {
    MonthDay date;
    std::optional<std::int64_t> high, low;  // tenths of a degree
    std::optional<std::int64_t> rain;       // hundredths; a month's days add up to its normal
};

struct Normals {
    PeriodChoice choice;
    std::array<MonthNormal, 12> months;        // [0] January
    std::array<DayNormal, kCalendarDays> days;  // [0] 01-01, [59] 02-29
    // A quantity's daily normals exist when all twelve months have its normal.
    const MonthNormal& month(int m) const { return months[static_cast<std::size_t>(m - 1)]; }
};

// The normals over the chosen period (every figure nothing without one).
Normals station_normals(const Station& s, const PeriodChoice& choice);

// The year's normal (month 0; years the fewest of its months'): for each figure the sum (degree
// days, rain, snow, day counts) or the mean of the twelve months' normals; nothing for a figure a
// month lacks.
MonthNormal year_normal(const Normals& n);

}  // namespace nimbo::station
