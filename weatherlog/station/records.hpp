// The station's records, all-time and for each calendar month (all Januaries, ...): extremes of
// a day with their date, and extremes of a whole month (months with at least kFullMonth records).
// Ties go to the earliest, with the number of others that share the value.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/calendar_day.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::station {

constexpr int kFullMonth = 20;

struct DayRecord {
    units::Exact value;  // whole degrees F, or hundredths for rain, snow and barometer
    Date date;
    int ties = 0;  // other days with the same value
};

struct MonthRecord {
    units::Exact value;  // hundredths for rain, degrees F for the mean (exact: the months rank by it)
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

// Each record in the records' order (the day records, then the month records), as every form of
// them names it: its JSON name, its name, the note the records text adds to the name, its
// quantity and the least places it reads to (a mean reads to the tenth).
struct RecordKind {
    const char* key;   // "highest_high"
    const char* name;  // "Highest high"
    const char* note;  // "" or " (mean)"
    units::Quantity quantity;
    int least_places;
    std::optional<DayRecord> Records::*day;      // the record when it is a day's, else null
    std::optional<MonthRecord> Records::*month;  // the record when it is a month's, else null
};
const std::array<RecordKind, 12>& record_kinds();

// A record as held, a day's or a month's alike (a month's has no date).
struct HeldRecord {
    units::Exact value;
    int year = 0, month = 0;
    std::optional<Date> date;
    int ties = 0;
};
std::optional<HeldRecord> held(const Records& r, const RecordKind& k);
// A record's value as shown in the system's units.
units::Shown shown(const RecordKind& k, const HeldRecord& h, units::System system);

// The records of each day of the 366-day calendar (every 1 January, ...), for a day's record
// range: of its Records only the day's extremes are set.
struct DailyRecords {
    std::array<Records, kCalendarDays> days;  // [0] 01-01, [59] 02-29
    // The day's records; nullptr for no such day.
    const Records* of(int month, int day) const {
        int k = calendar_day(month, day);
        return k < 0 ? nullptr : &days[static_cast<std::size_t>(k)];
    }
};
DailyRecords daily_records(const Station& s);
// The daily records' kinds, in their order: highest and lowest high, highest and lowest low, most
// rain.
const std::array<const RecordKind*, 5>& daily_record_kinds();
// A day of a year that holds a daily record of its calendar day: it set it (the earliest day with
// the value) or tied it (a later one with the same value).
struct RecordDay {
    Date date;
    const RecordKind* kind;
    bool tied;
};
// The year's record days in date order, then in daily_record_kinds() order.
std::vector<RecordDay> record_days(const Station& s, const DailyRecords& r, int year);

}  // namespace nimbo::station
