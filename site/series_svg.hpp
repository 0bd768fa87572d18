// A chart series of the station as a page's chart: the monthly charts' settings with the
// series' titles, and a description that reads out every column.
#pragma once
#include <string>
#include <string_view>

#include "site/html_text.hpp"
#include "weatherlog/station/chart_series.hpp"

namespace nimbo {

// The chart in a <figure>, or a sentence saying there is nothing to chart; decimals for its
// values as the summaries give them.
Html series_figure(const station::ChartSeries& series, int decimals, std::string_view id);

}  // namespace nimbo
