// The figures of a summary as pages show them: each with its head and its markup, for the
// month's figures, the year's tables and the index alike.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "site/html_table.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

struct SummaryFigure {
    Column column;                       // its key is the figure's JSON name, its head the heading and unit
    const station::SummaryField* field;  // the figure as the station gives it
    Html html(const station::Summary& s) const;
};

// The figures in the monthly form's order: days with a record, temperatures and degree days,
// the day counts, rain and snow; in the system's units, with its counts.
const std::vector<SummaryFigure>& summary_figures(units::System system);
// Those named, in the order named.
std::vector<SummaryFigure> summary_figures(units::System system, const std::vector<std::string_view>& keys);
// A head as the pages give it: the heading, with the unit's page label after it where with_unit
// ("Mean high °F", "Rain mm").
std::string page_head(const char* heading, bool with_unit, units::Quantity q, units::System system);
std::vector<Column> columns_of(const std::vector<SummaryFigure>& figures);

}  // namespace nimbo
