// The station's records, all-time and for each calendar month (all Januaries, ...): extremes of
// a day with their date, and extremes of a whole month (months with at least kFullMonth records).
// Ties go to the earliest, with the number of others that share the value.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "weatherlog/station/station.hpp"

namespace nimbo::station {

constexpr int kFullMonth = 20;

struct DayRecord {
    std::int64_t value = 0;  // whole degrees, or hundredths for rain, snow and barometer
    Date date;
    int ties = 0;  // other days with the same value
};

struct MonthRecord {
    std::int64_t value = 0;  // hundredths for rain, tenths for the mean
    int year = 0, month = 0;
    int ties = 0;
};

// Each absent where no day (or no full month) counts; most rain and snow absent when none fell.
struct Records {
    std::optional<DayRecord> highest_high, lowest_high, highest_low, lowest_low;
    std::optional<DayRecord> rain_day, snow_day, barometer_high, barometer_low;
    std::optional<MonthRecord> wettest_month, driest_month, warmest_month, coldest_month;
};

struct StationRecords {
    Records all;
    std::array<Records, 12> months;  // [0] January
};

StationRecords station_records(const Station& s);

}  // namespace nimbo::station
