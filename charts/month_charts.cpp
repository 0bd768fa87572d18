// The five monthly charts: one field of record slots 0 to 30 as 31 columns labelled by day, in the
// best graphics mode the display offers, held until a key is pressed.
#include <cstdio>

#include "charts/charts.hpp"
#include "platform/chart/chart.hpp"
#include "platform/console.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo {

namespace {
constexpr int kDays = 31;
constexpr const char* kCategory[kDays] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                          "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                          "23", "24", "25", "26", "27", "28", "29", "30", "31"};


// The steps every chart shares; field picks the charted value of a record.
void month_chart(float (*field)(const weather&), const char* main_title, const char* value_title) {
    float value[kDays];
    const char* category[kDays];
    chartenv env;
    std::int16_t mode;

    for (int k = 0; k < kDays; ++k) {
        value[k] = field(cat[k]);
        category[k] = kCategory[k];
    }
    mode = kVga16;
    while (!_setvideomode(mode)) --mode;
    if (mode == kMonoText) return;  // no graphics on this display

    _pg_initchart();
    month_chart_env(env, main_title, value_title);

    if (_pg_chart(&env, category, value, kDays)) {
        _setvideomode(kStartupMode);
        _outtext("Error: can't draw chart");
        return;
    }
    getch();
    _setvideomode(kStartupMode);
}
}  // namespace

void month_chart_env(chartenv& env, const char* main_title, const char* value_title) {
    auto set_title = [](chart_title& t, const char* text) { std::snprintf(t.title, sizeof t.title, "%s", text); };
    _pg_defaultchart(&env, kColumnChart, kPlainBars);
    set_title(env.maintitle, main_title);
    env.maintitle.titlecolor = 2;
    env.maintitle.justify = 3;
    set_title(env.yaxis.axistitle, value_title);
    set_title(env.xaxis.axistitle, "Day of Month");
    env.chartwindow.border = 0;
}

void chigh() {
    month_chart([](const weather& w) { return static_cast<float>(w.high); }, "Monthly High Temp", "High Temp");
}
void clow() {
    month_chart([](const weather& w) { return static_cast<float>(w.low); }, "Monthly Low Temp", "Low Temp");
}
void chumid() {
    month_chart([](const weather& w) { return static_cast<float>(w.humidity); }, "Monthly Humidity ",
                "Percent Humidity");
}
void crain() { month_chart([](const weather& w) { return w.rain; }, "Monthly Rain Amounts", "Rain Amounts"); }
void csnow() { month_chart([](const weather& w) { return w.snow; }, "Monthly Snow Amounts", "Snow Amounts"); }

}  // namespace nimbo
