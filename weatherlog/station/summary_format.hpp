// The summaries as text (the monthly form's fixed columns, within 80 columns), JSON and CSV.
#pragma once
#include <string>
#include <string_view>

#include "weatherlog/station/departures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

// station is the name shown in the heading (the directory's name). Given the comparison with the
// normals, the text ends in the departures from them and the JSON's summary (and a year's months)
// has the keys "normal", "departure" and "normal_period".
std::string summary_text(const MonthSummary& m, const std::string& station, const Comparison* c = nullptr);
std::string summary_text(const YearSummary& y, const std::string& station, const YearComparison* c = nullptr);

// {"period": "2026-12", "days": [...], "summary": {...}} and
// {"period": "2026", "months": [...], "summary": {...}}, with a newline.
std::string summary_json(const MonthSummary& m, const Comparison* c = nullptr);
std::string summary_json(const YearSummary& y, const YearComparison* c = nullptr);

// The day rows or the month rows with a header of the JSON keys (a figure with a date as two
// columns, NAME and NAME_date), CRLF line ends, an absent figure an empty field.
std::string summary_csv(const MonthSummary& m, std::string_view line_end = "\n");
std::string summary_csv(const YearSummary& y, std::string_view line_end = "\n");

}  // namespace nimbo::station
