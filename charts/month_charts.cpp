// The five monthly charts: one field of record slots 0 to 30 as 31 columns labelled by day, in the
// best graphics mode the display offers, held until a key is pressed. Any other series (a year or
// a month of the station) is shown the same way.
#include <string_view>
#include <vector>

#include "charts/charts.hpp"
#include "platform/chart/chart.hpp"
#include "platform/chart/chart_style.hpp"
#include "platform/console.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

namespace {
// The steps every chart of the menu shares: the loaded month's slots as the chart of kind.
void month_chart(station::ChartKind kind) {
    if (show_series(station::file_series(cat, kind)) == ChartShown::not_drawn) _outtext("Error: can't draw chart");
}
}  // namespace

ChartShown show_series(const station::ChartSeries& series) {
    std::vector<const char*> category;
    for (const std::string& label : series.labels) category.push_back(label.c_str());
    std::vector<float> value = series.values;
    chartenv env;
    std::int16_t mode;

    mode = kVga16;
    while (!_setvideomode(mode)) --mode;
    if (mode == kMonoText) return ChartShown::no_graphics;  // no graphics on this display

    _pg_initchart();
    month_chart_env(env, series.title.c_str(), series.value_title.c_str(), series.label_title.c_str());

    if (_pg_chart(&env, category.data(), value.data(), static_cast<std::int16_t>(value.size()))) {
        _setvideomode(kStartupMode);
        return ChartShown::not_drawn;
    }
    getch();
    _setvideomode(kStartupMode);
    return ChartShown::drawn;
}

void chigh() { month_chart(station::ChartKind::high); }
void clow() { month_chart(station::ChartKind::low); }
void chumid() { month_chart(station::ChartKind::humidity); }
void crain() { month_chart(station::ChartKind::rain); }
void csnow() { month_chart(station::ChartKind::snow); }

}  // namespace nimbo
