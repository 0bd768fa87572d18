// The climatological summaries of a month and a year, in the monthly form's figures. Every
// figure is held exactly: temperatures, means and degree days in tenths of a degree, amounts in
// hundredths of an inch. A day's mean is (high + low) / 2; its heating degree days are
// max(0, 65 - mean), its cooling degree days max(0, mean - 65). Means are over the days that
// have a record, rounded half away from zero to the tenth; a day without a record counts nowhere.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "weatherlog/station/station.hpp"

namespace nimbo::station {

// A value and the earliest day that holds it.
struct DatedValue {
    std::int64_t value = 0;     // in the figure's unit (whole degrees, tenths, hundredths)
    std::optional<Date> date;   // nothing when no day holds it (the most rain of a dry month)
};

// One calendar day's row; figures absent on a day without a record.
struct DayRow {
    Date date;
    bool kept = false;
    std::int16_t high = 0, low = 0;        // degrees F
    std::int64_t mean = 0, hdd = 0, cdd = 0;  // tenths
    std::optional<std::int32_t> rain, snow, bar;  // hundredths
    std::int16_t humidity = 0, speed = 0, cover = 0;
    std::string wind;  // as shown (UTF-8)
};

// The figures of a month or a year. With records 0 every other figure is absent.
struct Summary {
    int records = 0;  // days with a record
    std::optional<std::int64_t> mean_high, mean_low, mean;  // tenths
    std::optional<std::int64_t> hdd, cdd;                   // tenths, summed
    std::optional<DatedValue> highest, lowest;              // whole degrees
    std::optional<int> high_ge_90, high_le_32, low_le_32, low_le_0;
    std::optional<std::int64_t> rain;      // hundredths, total over days with an amount
    std::optional<DatedValue> rain_most;   // hundredths; no date when no day had rain
    std::optional<int> rain_ge_0_01, rain_ge_0_10, rain_ge_1_00;
    std::optional<std::int64_t> snow;      // hundredths
    std::optional<std::int64_t> mean_humidity;  // tenths of a percent (for the year's chart)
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

MonthSummary month_summary(const Station& s, int year, int month);
YearSummary year_summary(const Station& s, int year);

// Adds days one at a time into the figures of a summary (the month's and the year's alike).
class SummaryBuilder {
public:
    void add(const Date& d, const Observation& o);
    Summary result() const;

private:
    Summary s_;  // the counts, totals and extremes so far; the means are worked out in result()
    std::int64_t sum_high_ = 0, sum_low_ = 0, sum_humidity_ = 0;
};

// Each figure of a summary but the humidity, in the monthly form's order, as the JSON, the CSV
// and the pages name and read it: its name, how its value reads (0 places: whole units, 1:
// tenths, 2: hundredths), whether it is dated (a value with the day that holds it), and the
// figure itself (nothing when absent; no date unless dated).
struct SummaryField {
    const char* key;  // "mean_high"
    int places;
    bool dated;
    std::optional<DatedValue> (*of)(const Summary&);
};
const std::vector<SummaryField>& summary_fields();

// A whole number divided and rounded half away from zero.
std::int64_t rounded_div(std::int64_t num, std::int64_t den);
// Fixed-point text: 453 with 1 place is "45.3", -5 with 2 places "-0.05".
std::string fixed_text(std::int64_t units, int places);

}  // namespace nimbo::station
