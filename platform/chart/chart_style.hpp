// The look every chart of the program shares, on the terminal and on the site's pages alike:
// columns of plain bars, the main title right-justified in colour 2, the value axis titled, the
// label axis titled under the columns, no border.
#pragma once
#include "platform/chart/chart.hpp"

namespace nimbo {

// env with the defaults of a column chart and those settings.
void month_chart_env(chartenv& env, const char* main_title, const char* value_title,
                     const char* label_title = "Day of Month");

}  // namespace nimbo
