// The chart library: a titled single-series column chart drawn on the graphics screen, which on a
// terminal is the whole screen model used as a canvas of character cells. The program fills a
// chart environment with the defaults, changes the titles it wants, and passes the values and
// their category labels.
//
// What the drawing honours: the chart type (column charts only), the main title (text, colour,
// justification), the axis titles, the chart window's background, border and border colour, and
// the axis colour. The chart always fills the whole screen; window coordinates, grids, scale and
// tick settings, subtitles and legends are kept in the record but not drawn, and the value axis is
// always scaled from the data.
#pragma once
#include <cstdint>

#include "platform/core/screen.hpp"

namespace nimbo {

struct chart_title {
    char title[70];          // at most 69 characters
    std::int16_t titlecolor; // chart palette index
    std::int16_t justify;    // 1 left, 2 centred, 3 right
};

struct chart_window {
    std::int16_t x1, y1, x2, y2;
    std::int16_t border;  // 0 none, otherwise drawn
    std::int16_t background;
    std::int16_t borderstyle;
    std::int16_t bordercolor;
};

struct chart_axis {
    std::int16_t grid;
    std::int16_t gridstyle;
    chart_title axistitle;
    std::int16_t axiscolor;
    std::int16_t labeled;
    std::int16_t rangetype;  // 1 linear, 2 logarithmic
    float logbase;
    std::int16_t autoscale;
    float scalemin;
    float scalemax;
    float scalefactor;
    chart_title scaletitle;
    float ticinterval;
    std::int16_t ticformat;
    std::int16_t ticdecimals;
};

struct chart_legend {
    std::int16_t legend;
    std::int16_t place;
    std::int16_t textcolor;
    std::int16_t autosize;
    chart_window legendwindow;
};

struct chartenv {
    std::int16_t charttype;
    std::int16_t chartstyle;
    chart_window chartwindow;
    chart_window datawindow;
    chart_title maintitle;
    chart_title subtitle;
    chart_axis xaxis;
    chart_axis yaxis;
    chart_legend legend;
};

constexpr std::int16_t kColumnChart = 2;
constexpr std::int16_t kPlainBars = 1;

// Prepares the library; must come before _pg_chart. Returns 0.
std::int16_t _pg_initchart();
// Fills every field of env with the defaults for the chart type and style. Returns 0, or 1 when
// env is null.
std::int16_t _pg_defaultchart(chartenv* env, std::int16_t type, std::int16_t style);
// Draws values[0..n) labelled categories[0..n) on the console's screen. Returns 0 when drawn;
// non-zero when not: library not prepared, not a column chart, no finite value, or a screen too
// small for n columns and their labels. Non-finite values are left out of the scale and drawn as
// empty columns. While the chart is on the screen it is redrawn whenever the screen is resized.
std::int16_t _pg_chart(chartenv* env, const char* const* categories, const float* values, std::int16_t n);

// The colour of a chart palette index on the screen (indices repeat every 8).
Color chart_color(int index);
// The palette index the columns are drawn in.
constexpr int kSeriesColor = 3;

// Draw on any screen model; the same rules and result as _pg_chart. utf8 chooses block characters
// in eighths of a cell; without it columns are whole cells of colour.
std::int16_t draw_chart(Screen& screen, bool utf8, chartenv& env, const char* const* categories, const float* values,
                        int n);

}  // namespace nimbo
