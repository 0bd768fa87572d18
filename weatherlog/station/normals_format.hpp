// The normals as text (the months' tables, then the days', within 80 columns), JSON and CSV, in
// the units of the system they were made for.
#pragma once
#include <string>
#include <string_view>

#include "weatherlog/station/normals.hpp"

namespace nimbo::station {

std::string normals_text(const Normals& n, const std::string& station);
// {"units": "us", "period": "1991-2020", "months": [{"month": "01", "years": 30, "mean_high": ..,
// ...}], "days": [{"date": "01-01", "high": .., "low": .., "rain": ..}]}, null where there is no
// normal.
std::string normals_json(const Normals& n);
// One table: the twelve months ("01") with the JSON's month keys, then the 366 days ("01-01")
// with their high, low and rain under mean_high, mean_low and rain.
std::string normals_csv(const Normals& n, std::string_view line_end = "\n");

}  // namespace nimbo::station
