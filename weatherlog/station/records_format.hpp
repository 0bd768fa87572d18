// The station's records as text, as JSON ({"all": {...}, "months": {"01": {...}, ...}}) and as CSV,
// and the records of each calendar day.
#pragma once
#include <string>
#include <string_view>

#include "weatherlog/station/records.hpp"

namespace nimbo::station {

// In the system's units; the JSON says which in its "units".
std::string records_text(const StationRecords& r, const std::string& station, units::System system = units::System::us);
std::string records_json(const StationRecords& r, units::System system = units::System::us);
// scope,record,value,date,ties: a row per record, scope "all" or the month "01".."12", record its
// JSON name, date the day (2026-12-01) or the month (2026-12) that holds it; a record nothing
// holds has only its scope and name.
std::string records_csv(const StationRecords& r, units::System system = units::System::us, std::string_view line_end = "\n");

// The daily records: one row per calendar day; JSON {"days": {"01-01": {"highest_high":
// {"value", "date", "ties"}, "lowest_high", "highest_low", "lowest_low", "rain_day"}, ...}}.
std::string daily_records_text(const DailyRecords& r, const std::string& station, units::System system = units::System::us);
std::string daily_records_json(const DailyRecords& r, units::System system = units::System::us);
// As records_csv, the scope the day "01-01".
std::string daily_records_csv(const DailyRecords& r, units::System system = units::System::us, std::string_view line_end = "\n");

}  // namespace nimbo::station
