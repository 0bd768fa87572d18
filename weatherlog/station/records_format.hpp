// The station's records as text and as JSON: {"all": {...}, "months": {"01": {...}, ...}}.
#pragma once
#include <string>

#include "weatherlog/station/records.hpp"

namespace nimbo::station {

std::string records_text(const StationRecords& r, const std::string& station);
std::string records_json(const StationRecords& r);

}  // namespace nimbo::station
