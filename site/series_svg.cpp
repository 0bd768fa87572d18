/*
 * Turns a station series into a figure by setting up a chart environment, spelling out every
 * column as description text and having svg_chart draw the two, with a sentence in the chart's
 * place when nothing can be drawn.
 */
#include "site/series_svg.hpp"

#include <cmath>

#include "platform/chart/chart_style.hpp"
#include "site/html_text.hpp"
#include "site/svg_chart.hpp"

namespace nimbo {

Html series_figure(const station::ChartSeries& series, int decimals, std::string_view id) {
    chartenv env;
    month_chart_env(env, series.title.c_str(), series.value_title.c_str(), series.label_title.c_str());

    std::string desc = series.value_title + " by " + series.label_title + ": ";
    // Labels are read by the values' index, so there must be at least as many of them. A gap reads
    // as in "Jan: 1.2; Feb: no record."
    for (std::size_t k = 0; k < series.values.size(); ++k) {
        if (k) desc += "; ";
        desc += series.labels[k] + ": ";
        float v = series.values[k];
        if (std::isfinite(v)) {
            desc += chart_value_text(v, decimals);
        } else {
            desc += "no record";
        }
    }
    desc += '.';
    std::vector<std::string_view> labels(series.labels.begin(), series.labels.end());
    const Html svg = series.any() ? svg_chart(env, labels, series.values, decimals, {id, desc}) : Html();
    Html out("<figure>\n");
    if (svg.empty())
        out.add({"<p>", html_escaped(series.title), ": nothing to chart.</p>\n"});
    else
        out.add({svg, "\n"});
    out += "</figure>\n";
    return out;
}

}  // namespace nimbo
