// The monthly report's figures as tables for other programs, the same figures the report's lines
// print: CSV rows of figure, value and date, or one JSON object.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

// "figure,value,date", then one row per figure, each ended by line_end. A value that is not a
// number, and the date of an extreme no record holds, are empty; an empty month has no values.
std::string report_csv(std::span<const weather> days, std::string_view line_end);

// {"records": N, "low_temperature": {"value": V, "date": "12/01/26"}, ..., "average_high": V, ...}
// with the figures in the report's order; null where the CSV is empty.
std::string report_json(std::span<const weather> days);

}  // namespace nimbo
