/*
 * Gives a chart environment the shared look: the defaults go in first, since they reset the whole
 * record, and the titles and border settings then override them.
 */
#include "platform/chart/chart_style.hpp"

#include <cstdio>

namespace nimbo {

void month_chart_env(chartenv& env, const char* main_title, const char* value_title, const char* label_title) {
    // Longer texts are cut to 69 characters.
    auto set_title = [](chart_title& t, const char* text) { std::snprintf(t.title, sizeof t.title, "%s", text); };
    _pg_defaultchart(&env, kColumnChart, kPlainBars);
    set_title(env.maintitle, main_title);
    env.maintitle.titlecolor = 2;
    env.maintitle.justify = 3;
    set_title(env.yaxis.axistitle, value_title);
    set_title(env.xaxis.axistitle, label_title);
    env.chartwindow.border = 0;
}

}  // namespace nimbo
