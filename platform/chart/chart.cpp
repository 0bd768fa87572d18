// The chart library's entry points: preparing, the defaults, and drawing on the console's screen,
// again at the new size whenever the screen is resized while the chart is shown. Where the
// display shows pictures of pixels the chart is one, over a blank screen; elsewhere it is drawn
// in the screen's cells.
#include <cstring>
#include <string>
#include <vector>

#include "platform/chart/chart.hpp"
#include "platform/chart/pixel_chart.hpp"
#include "platform/console.hpp"

namespace nimbo {

namespace {
bool prepared = false;

// The chart is drawn in the screen's cells first: what the screen cannot hold is refused on
// every display alike. Where the display shows pixels, the picture (planned in its own pixels)
// then goes over a blank screen.
std::int16_t draw_on_console(chartenv& env, const char* const* categories, const float* values, int n) {
    Console& con = Console::get();
    Backend& display = con.backend();
    Screen& screen = con.screen();
    std::int16_t status = draw_chart(screen, display.utf8(), env, categories, values, n);
    if (auto px = display.pixels(); status == 0 && px.width > 0 && px.font) {
        Picture picture(px.width, px.height);
        if (draw_pixel_chart(picture, *px.font, env, categories, values, n) == 0 && display.show_picture(picture)) {
            for (int r = 0; r < screen.rows(); ++r)
                for (int c = 0; c < screen.cols(); ++c) screen.at(r, c) = Cell{U' ', 7, chart_color(env.chartwindow.background)};
            screen.touch();
            return 0;
        }
    }
    display.drop_picture();
    return status;
}

// What the chart on the screen was drawn from, for drawing it again after a resize.
struct ShownChart {
    chartenv env;
    std::vector<std::string> categories;
    std::vector<float> values;

    void redraw() {
        std::vector<const char*> labels;
        for (const auto& c : categories) labels.push_back(c.c_str());
        draw_on_console(env, labels.data(), values.data(), static_cast<int>(values.size()));
    }
};
ShownChart shown;

chart_title default_title() {
    chart_title t{};
    t.titlecolor = 1;
    t.justify = 2;
    return t;
}

chart_window default_window(std::int16_t border) {
    chart_window w{};
    w.border = border;
    w.background = 0;
    w.borderstyle = 1;
    w.bordercolor = 1;
    return w;
}

chart_axis default_axis() {
    chart_axis a{};
    a.grid = 0;
    a.gridstyle = 1;
    a.axistitle = default_title();
    a.axiscolor = 1;
    a.labeled = 1;
    a.rangetype = 1;
    a.logbase = 10;
    a.autoscale = 1;
    a.scalefactor = 1;
    a.scaletitle = default_title();
    a.ticformat = 1;
    a.ticdecimals = 1;
    return a;
}
}  // namespace

std::int16_t _pg_initchart() {
    prepared = true;
    return 0;
}

std::int16_t _pg_defaultchart(chartenv* env, std::int16_t type, std::int16_t style) {
    if (!env) return 1;
    *env = chartenv{};
    env->charttype = type;
    env->chartstyle = style;
    env->chartwindow = default_window(1);
    env->datawindow = default_window(0);
    env->maintitle = default_title();
    env->subtitle = default_title();
    env->xaxis = default_axis();
    env->yaxis = default_axis();
    env->legend.legend = 1;
    env->legend.place = 1;
    env->legend.textcolor = 1;
    env->legend.autosize = 1;
    env->legend.legendwindow = default_window(1);
    return 0;
}

std::int16_t _pg_chart(chartenv* env, const char* const* categories, const float* values, std::int16_t n) {
    if (!prepared || !env) return 1;
    std::int16_t result = draw_on_console(*env, categories, values, n);
    if (result != 0) return result;
    shown.env = *env;
    shown.categories.clear();
    for (int k = 0; k < n; ++k) shown.categories.emplace_back(categories[k] ? categories[k] : "");
    shown.values.assign(values, values + n);
    Console::get().set_resize_redraw([] { shown.redraw(); });
    return 0;
}

}  // namespace nimbo
