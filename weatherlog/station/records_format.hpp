// The station's records as text and as JSON: {"all": {...}, "months": {"01": {...}, ...}}, and the
// records of each calendar day.
#pragma once
#include <string>

#include "weatherlog/station/records.hpp"

namespace nimbo::station {

// In the system's units; the JSON says which in its "units".
std::string records_text(const StationRecords& r, const std::string& station, units::System system = units::System::us);
std::string records_json(const StationRecords& r, units::System system = units::System::us);

// The daily records: one row per calendar day; JSON {"days": {"01-01": {"highest_high":
// {"value", "date", "ties"}, "lowest_high", "highest_low", "lowest_low", "rain_day"}, ...}}.
std::string daily_records_text(const DailyRecords& r, const std::string& station, units::System system = units::System::us);
std::string daily_records_json(const DailyRecords& r, units::System system = units::System::us);

}  // namespace nimbo::station
