// The climatological summaries of a month and a year, in the monthly form's figures. Every
// figure is held exactly in the stored units (degrees F, hundredths of an inch) and rounded only
// when shown (units.hpp). A day's mean is (high + low) / 2; its heating degree days are
// max(0, base - mean), its cooling degree days max(0, mean - base), the base the unit system's.
// Means are over the days that have a record; a day without a record counts nowhere.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::station {

// A value and the earliest day that holds it.
struct DatedValue {
    units::Exact value;         // in the figure's stored unit
    std::optional<Date> date;   // nothing when no day holds it (the most rain of a dry month)
};

// One calendar day's row; figures absent on a day without a record. The degree days follow the
// base of the unit system the row was made for.
struct DayRow {
    Date date;
    bool kept = false;
    std::int16_t high = 0, low = 0;           // degrees F
    units::Exact mean, hdd, cdd;              // degrees F, degree-days F
    std::optional<std::int32_t> rain, snow, bar;  // hundredths
    std::int16_t humidity = 0, speed = 0, cover = 0;
    std::string wind;  // as shown (UTF-8)
};

// The figures of a month or a year, exact in the stored units; the counts and the degree days
// follow the thresholds of system. With records 0 every other figure is absent.
struct Summary {
    units::System system = units::System::us;
    int records = 0;  // days with a record
    std::optional<units::Exact> mean_high, mean_low, mean;  // degrees F
    std::optional<units::Exact> hdd, cdd;                   // degree-days F, summed
    std::optional<DatedValue> highest, lowest;              // whole degrees F
    // The days counted by thresholds(system).temperature and .rain, in their order.
    std::array<std::optional<int>, units::kTemperatureCounts> temperature_days;
    std::optional<units::Exact> rain;      // hundredths, total over days with an amount
    std::optional<DatedValue> rain_most;   // hundredths; no date when no day had rain
    std::array<std::optional<int>, units::kRainCounts> rain_days;
    std::optional<units::Exact> snow;           // hundredths
    std::optional<units::Exact> mean_humidity;  // percent (for the year's chart)
};

struct MonthSummary {
    int year = 0, month = 0;
    std::vector<DayRow> days;  // one per calendar day
    Summary summary;
};

struct YearSummary {
    int year = 0;
    struct Month {
        int month = 0;
        Summary summary;
    };
    std::vector<Month> months;  // 12
    Summary summary;
};

// "2026-12", "2026"
std::string period_text(int year, int month);
std::string period_text(int year);
// A period as typed: YYYY-MM or YYYY within the station's calendar. month is 0 for a year.
struct Period {
    int year = 0, month = 0;
};
std::optional<Period> parse_period(std::string_view text);

// The counts and degree days follow the system's thresholds; every other figure is the same in
// either.
MonthSummary month_summary(const Station& s, int year, int month, units::System system = units::System::us);
YearSummary year_summary(const Station& s, int year, units::System system = units::System::us);
// A month's figures alone, as year_summary gives them among the year's.
Summary month_figures(const Station& s, int year, int month, units::System system = units::System::us);

// Adds days one at a time into the figures of a summary (the month's and the year's alike).
class SummaryBuilder {
public:
    explicit SummaryBuilder(units::System system = units::System::us);
    void add(const Date& d, const Observation& o);
    Summary result() const;

private:
    Summary s_;  // the counts, totals and extremes so far; the means are worked out in result()
    std::int64_t sum_high_ = 0, sum_low_ = 0, sum_humidity_ = 0, sum_hdd_ = 0, sum_cdd_ = 0;
};

// Each figure of a summary but the humidity, in the monthly form's order, as the JSON, the CSV,
// the text and the pages name and read it: its key, its heading (with the unit after it where
// with_unit), its quantity and the least places it reads to (a mean reads to the tenth), whether
// it is dated (a value with the day that holds it), and the figure itself (nothing when absent;
// no date unless dated). The count figures are the system's.
struct SummaryField {
    const char* key;      // "mean_high", "high_ge_25"
    const char* heading;  // "Mean high" (UTF-8)
    bool with_unit;
    units::Quantity quantity;
    int least_places;
    bool dated;
    std::function<std::optional<DatedValue>(const Summary&)> of;
};
const std::vector<SummaryField>& summary_fields(units::System system = units::System::us);
// A figure as shown in the system's units.
units::Shown shown(const SummaryField& f, const DatedValue& v, units::System system);

// The columns of a day row, in the CSV's and the JSON's order, as each form names and reads
// them: its key, its heading (with the unit after it where with_unit), its text head (the text
// table's second head line; empty for the unit's own), its quantity and least places, and its
// value on a day with a record (nothing where the day has none); the wind is text.
struct DayField {
    const char* key;      // "high"
    const char* heading;  // "High"
    bool with_unit;
    const char* head;     // "HIGH"
    const char* head2;    // "" or "DEG", "DIR"
    units::Quantity quantity;
    int least_places;
    std::optional<units::Exact> (*of)(const DayRow&);
    std::string (*text)(const DayRow&);  // set for a text column (the wind) instead of of
};
const std::vector<DayField>& day_fields();
// A day's column as text in the system's units: "" where the day has no value.
std::string day_text(const DayField& f, const DayRow& d, units::System system);

using units::fixed_text;
using units::rounded_div;

}  // namespace nimbo::station
