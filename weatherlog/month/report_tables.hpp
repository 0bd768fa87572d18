// The monthly report's figures as tables for other programs, the same figures the report's lines
// print: CSV rows of figure, value and date, or one JSON object.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "weatherlog/month/report.hpp"
#include "weatherlog/month/units.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

// "figure,value,date", then one row per figure, each ended by line_end. A value that is not a
// number, and the date of an extreme no record holds, are empty; an empty month has no values.
// In metric each row ends in its unit: "figure,value,date,unit".
std::string report_csv(std::span<const weather> days, std::string_view line_end, units::System system = units::System::us);

// {"units": "us", "records": N, "low_temperature": {"value": V, "date": "12/01/26"}, ...,
// "average_high": V, ...} with the figures in the report's order; null where the CSV is empty.
std::string report_json(std::span<const weather> days, units::System system = units::System::us);

// The report's figures as rows: in US units as the report screen prints them; in metric each
// figure with its unit after it and the means exact (the screen's are whole degrees, cut toward
// zero). None for an empty month.
std::vector<ReportRow> report_rows(std::span<const weather> days, units::System system);
// Their lines.
std::string report_text(std::span<const weather> days, units::System system);

}  // namespace nimbo
