// The station's records as text and as JSON: {"all": {...}, "months": {"01": {...}, ...}}.
#pragma once
#include <string>

#include "weatherlog/station/records.hpp"

namespace nimbo::station {

// In the system's units; the JSON says which in its "units".
std::string records_text(const StationRecords& r, const std::string& station, units::System system = units::System::us);
std::string records_json(const StationRecords& r, units::System system = units::System::us);

}  // namespace nimbo::station
