// A column chart as inline SVG for a page: the chart library's plan for a screen of 80 x 25
// cells, on 8 x 16 units a cell as the chart's picture of pixels lays it out, in the chart's
// colours; the viewBox alone sizes it, so it scales to the width of the page. Every element has
// its colour as an attribute and a class (c0..c15, the PC colour), so that the stylesheet can
// give the chart other colours (for print).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/chart.hpp"
#include "site/html_text.hpp"

namespace nimbo {

struct SvgChart {
    std::string_view id;           // unique on its page; the title's and description's ids start with it
    std::string_view description;  // what a reader who cannot see the chart is told: its values
};

// The chart's <svg role="img"> element with its <title> (the main title) and <desc>, or an empty
// text when the chart library cannot plan it (no finite value). Each column is a <rect
// class="bar"> whose data-value is the value it shows, to the decimals given.
Html svg_chart(const chartenv& env, const std::vector<std::string_view>& labels, const std::vector<float>& values,
                      int decimals, const SvgChart& text);

// A column's value as the chart gives it: to decimals places.
std::string chart_value_text(float v, int decimals);

constexpr int kSvgChartCols = 80, kSvgChartRows = 25, kSvgCellW = 8, kSvgCellH = 16;

}  // namespace nimbo
