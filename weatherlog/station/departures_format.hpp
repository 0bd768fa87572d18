// The departures from normal as the summaries' text and JSON show them.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "weatherlog/station/departures.hpp"

namespace nimbo::station {

// The table of the figures against their normals, with the columns NORM and DEP beside the
// figure's own (headed value_head: "MONTH", "YEAR"), under a heading naming the period and the
// years; a line saying why where there is no normal. name is the month's ("January"), empty for
// a year.
std::string departures_text(const Comparison& c, const char* value_head, const std::string& name);
// A year's months: mean and rain, each with NORM and DEP, and the years each normal rests on.
std::string month_departures_text(const YearComparison& c);

// Adds "normal" and "departure" (the keys of climate_fields(), null where absent) and
// "normal_period" ("1991-2020", or null) to a summary's object.
void add_departures(nlohmann::ordered_json& j, const Comparison& c);

}  // namespace nimbo::station
