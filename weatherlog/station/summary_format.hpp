// The summaries as text (the monthly form's fixed columns, within 80 columns), JSON and CSV.
#pragma once
#include <string>

#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

// station is the name shown in the heading (the directory's name).
std::string summary_text(const MonthSummary& m, const std::string& station);
std::string summary_text(const YearSummary& y, const std::string& station);

// {"period": "2026-12", "days": [...], "summary": {...}} and
// {"period": "2026", "months": [...], "summary": {...}}, with a newline.
std::string summary_json(const MonthSummary& m);
std::string summary_json(const YearSummary& y);

// The day rows or the month rows with a header of the JSON keys (a figure with a date as two
// columns, NAME and NAME_date), CRLF line ends, an absent figure an empty field.
std::string summary_csv(const MonthSummary& m);
std::string summary_csv(const YearSummary& y);

}  // namespace nimbo::station
