// Drawing a column chart on a screen of character cells, from the chart's plan in cells: block
// characters with the columns in eighths of a cell, or whole cells of colour without them.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/chart.hpp"
#include "platform/chart/chart_plan.hpp"

namespace nimbo {

Color chart_color(int index) {
    // Distinct colours that read well on the black background of index 0.
    static constexpr Color kPalette[8] = {0, 15, 14, 11, 10, 13, 12, 7};
    return kPalette[static_cast<unsigned>(index) % 8];
}

namespace {

constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kLowerBlock0 = U'\u2580';  // + k: the lower k eighths of a cell, k = 1..7

// The part of the screen the chart may draw on, inclusive bounds.
struct Canvas {
    Screen& screen;
    int left, top, right, bottom;
    Color background;

    void put(int row, int col, char32_t ch, Color fg, Color bg) {
        if (row < top || row > bottom || col < left || col > right) return;
        screen.at(row, col) = Cell{ch, fg, bg};
    }
    void text(const Placed& t, Color fg) {
        int col = t.x;
        for (unsigned char b : t.text) put(t.y, col++, b < 0x80 ? static_cast<char32_t>(b) : U'?', fg, background);
    }
    void vertical_text(const Placed& t, Color fg) {
        int row = t.y;
        for (unsigned char b : t.text) put(row++, t.x, b < 0x80 ? static_cast<char32_t>(b) : U'?', fg, background);
    }
};

void draw_border(Canvas& c, bool utf8, Color fg) {
    char32_t h = utf8 ? U'─' : U'-', v = utf8 ? U'│' : U'|';
    for (int col = c.left; col <= c.right; ++col) {
        c.put(c.top, col, h, fg, c.background);
        c.put(c.bottom, col, h, fg, c.background);
    }
    for (int row = c.top; row <= c.bottom; ++row) {
        c.put(row, c.left, v, fg, c.background);
        c.put(row, c.right, v, fg, c.background);
    }
    c.put(c.top, c.left, utf8 ? U'┌' : U'+', fg, c.background);
    c.put(c.top, c.right, utf8 ? U'┐' : U'+', fg, c.background);
    c.put(c.bottom, c.left, utf8 ? U'└' : U'+', fg, c.background);
    c.put(c.bottom, c.right, utf8 ? U'┘' : U'+', fg, c.background);
}

void draw_value_axis(Canvas& c, const ChartPlan& lay, const chart_axis& axis, bool utf8) {
    Color fg = chart_color(axis.axiscolor);
    int r = lay.per_interval;
    for (int row = lay.top(); row <= lay.bottom; ++row) {
        bool tick = (lay.bottom - row) % r == 0;
        c.put(row, lay.axis_x, tick ? (utf8 ? U'┤' : U'+') : (utf8 ? U'│' : U'|'), fg, c.background);
    }
    for (int i = 0; i < static_cast<int>(lay.ticks.size()); ++i) c.text(lay.tick_label(i), fg);
    c.vertical_text(lay.axis_title(axis.axistitle), chart_color(axis.axistitle.titlecolor));
}

// One column, h eighths of a cell above (h > 0) or below the zero line. Without block characters
// the column is whole cells of colour.
void draw_column(Canvas& c, const ChartPlan& lay, int col, long h, bool utf8, Color bar) {
    int zero_row = lay.zero_row();
    int dir = h > 0 ? -1 : 1;                     // rows go up for positive values
    int first = h > 0 ? zero_row : zero_row + 1;
    long m = std::labs(h);
    long full = utf8 ? m / 8 : (m + 4) / 8;
    int rem = utf8 ? static_cast<int>(m % 8) : 0;
    for (int x = col; x < col + lay.bar_w; ++x) {
        int row = first;
        for (long k = 0; k < full; ++k, row += dir)
            c.put(row, x, utf8 ? kFullBlock : U' ', bar, utf8 ? c.background : bar);
        if (rem == 0) continue;
        if (h > 0)
            c.put(row, x, kLowerBlock0 + static_cast<char32_t>(rem), bar, c.background);
        else  // the upper eighths: the lower ones in the background colour over the column's colour
            c.put(row, x, kLowerBlock0 + static_cast<char32_t>(8 - rem), c.background, bar);
    }
}

void draw_columns(Canvas& c, const ChartPlan& lay, const float* values, int n, const chart_axis& xaxis, bool utf8) {
    for (int col = lay.slots_left; col <= lay.span_right(n); ++col)
        c.put(lay.zero_row(), col, utf8 ? kLowerBlock0 + 1 : U'_', chart_color(xaxis.axiscolor), c.background);
    for (int k = 0; k < n; ++k)
        if (long h = lay.column(values[k], 8); h != 0) draw_column(c, lay, lay.bar_x(k), h, utf8, chart_color(kSeriesColor));
}

void draw_categories(Canvas& c, const ChartPlan& lay, const std::vector<std::string_view>& labels, const chart_axis& xaxis) {
    Color fg = chart_color(xaxis.axiscolor);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        c.text(lay.label_lower(static_cast<int>(k), labels[k]), fg);
        c.text(lay.label_upper(static_cast<int>(k), labels[k]), fg);
    }
    c.text(lay.x_title(xaxis.axistitle, static_cast<int>(labels.size())), chart_color(xaxis.axistitle.titlecolor));
}

}  // namespace

std::int16_t draw_chart(Screen& screen, bool utf8, chartenv& env, const char* const* categories, const float* values,
                        int n) {
    if (env.charttype != kColumnChart || n <= 0 || !categories || !values) return 1;
    Color background = chart_color(env.chartwindow.background);
    // Blanks carry the columns' colour, so that a row of columns and gaps needs no colour changes.
    Color bar = chart_color(kSeriesColor);
    Canvas whole{screen, 0, 0, screen.cols() - 1, screen.rows() - 1, background};
    int inset = env.chartwindow.border ? 1 : 0;
    Canvas area{screen, inset, inset, whole.right - inset, whole.bottom - inset, background};
    std::vector<std::string_view> labels;
    for (int k = 0; k < n; ++k) labels.emplace_back(categories[k] ? categories[k] : "");
    auto lay = plan_chart(ChartArea{area.left, area.top, area.right, area.bottom}, labels, values, n);
    if (!lay) return 1;

    for (int row = 0; row <= whole.bottom; ++row)
        for (int col = 0; col <= whole.right; ++col) whole.put(row, col, U' ', bar, background);
    if (env.chartwindow.border) draw_border(whole, utf8, chart_color(env.chartwindow.bordercolor));
    area.text(lay->main_title(env.maintitle), chart_color(env.maintitle.titlecolor));
    draw_value_axis(area, *lay, env.yaxis, utf8);
    draw_columns(area, *lay, values, n, env.xaxis, utf8);
    draw_categories(area, *lay, labels, env.xaxis);
    screen.touch();
    return 0;
}

}  // namespace nimbo
