// Drawing a column chart on a screen of character cells. From the top: the main title, the
// highest tick, the plotting area, the category labels (one row, or two rows of characters where
// the columns are narrow) and the horizontal axis title. The value axis title runs down the left
// edge beside the tick labels. Every tick lies on a cell boundary, the same whole number of rows
// apart, and the columns rise from the zero line or hang below it in eighths of a cell.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/axis_scale.hpp"
#include "platform/chart/chart.hpp"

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
    void text(int row, int col, std::string_view t, Color fg) {
        for (unsigned char b : t) put(row, col++, b < 0x80 ? static_cast<char32_t>(b) : U'?', fg, background);
    }
    void vertical_text(int row, int col, std::string_view t, Color fg) {
        for (unsigned char b : t) put(row++, col, b < 0x80 ? static_cast<char32_t>(b) : U'?', fg, background);
    }
};

std::string_view title_text(const chart_title& t) { return {t.title, strnlen(t.title, sizeof t.title)}; }

// Where a text of length len starts in [from, to] for a justification (1 left, 2 centred, 3 right).
int justified(int from, int to, int len, int justify) {
    if (justify == 1) return from;
    if (justify == 3) return to - len + 1;
    return from + (to - from + 1 - len) / 2;
}

struct Layout {
    AxisScale scale;
    std::vector<std::string> ticks;
    int rows_per_interval = 0;
    int bottom = 0;      // lowest row of the plotting area
    int label_rows = 0;  // 1 or 2
    int axis_col = 0;
    int slots_left = 0, slot_w = 0;  // n equal slots from slots_left
    int bar_off = 0, bar_w = 0;      // the column within its slot
    int plot_rows() const { return scale.intervals() * rows_per_interval; }
    int zero_cell() const { return static_cast<int>(-scale.first) * rows_per_interval; }  // from the bottom
};

std::optional<Layout> plan(const Canvas& area, const std::vector<std::string_view>& labels, const float* values,
                           int n) {
    std::size_t longest = 0;
    for (auto l : labels) longest = std::max(longest, l.size());
    int title_row = area.top, xtitle_row = area.bottom;
    for (int label_rows = 1; label_rows <= 2; ++label_rows) {
        Layout lay;
        lay.label_rows = label_rows;
        int avail = xtitle_row - label_rows - title_row - 2;  // below the highest tick's row
        if (avail < 2) return std::nullopt;
        auto scale = scale_axis(std::span<const float>(values, static_cast<std::size_t>(n)), avail / 2);
        if (!scale) return std::nullopt;
        lay.scale = *scale;
        lay.rows_per_interval = avail / lay.scale.intervals();
        // Further round intervals fill the rows left over: above the data, or below it when it
        // has nothing above zero.
        int extra = avail / lay.rows_per_interval - lay.scale.intervals();
        if (lay.scale.last > 0)
            lay.scale.last += extra;
        else
            lay.scale.first -= extra;
        lay.scale.min = static_cast<double>(lay.scale.first) * lay.scale.step;
        lay.scale.max = static_cast<double>(lay.scale.last) * lay.scale.step;
        lay.ticks = tick_labels(lay.scale);
        int tick_w = 0;
        for (const auto& t : lay.ticks) tick_w = std::max(tick_w, static_cast<int>(t.size()));
        lay.bottom = xtitle_row - label_rows - 1;
        lay.axis_col = area.left + 2 + tick_w;  // axis title, a blank, the tick labels
        int width = area.right - 1 - lay.axis_col;  // a blank column on the right
        lay.slot_w = width / n;
        if (lay.slot_w < 2) return std::nullopt;
        int gap = std::max(1, lay.slot_w / 3);
        lay.bar_w = lay.slot_w - gap;
        lay.bar_off = (gap + 1) / 2;
        lay.slots_left = lay.axis_col + 1 + (width - n * lay.slot_w) / 2;
        // A label keeps at least one blank column from its neighbours.
        auto per_row = static_cast<std::size_t>(lay.slot_w - 1);
        if (longest <= per_row * static_cast<std::size_t>(label_rows)) return lay;
    }
    return std::nullopt;
}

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

void draw_value_axis(Canvas& c, const Layout& lay, const chart_axis& axis, bool utf8) {
    Color fg = chart_color(axis.axiscolor);
    int r = lay.rows_per_interval, top = lay.bottom - lay.plot_rows();
    for (int row = top; row <= lay.bottom; ++row) {
        bool tick = (lay.bottom - row) % r == 0;
        c.put(row, lay.axis_col, tick ? (utf8 ? U'┤' : U'+') : (utf8 ? U'│' : U'|'), fg, c.background);
    }
    // A tick lies on the lower edge of its row.
    for (std::size_t i = 0; i < lay.ticks.size(); ++i) {
        const auto& t = lay.ticks[i];
        c.text(lay.bottom - static_cast<int>(i) * r, lay.axis_col - static_cast<int>(t.size()), t, fg);
    }
    const auto& title = axis.axistitle;
    auto text = title_text(title).substr(0, static_cast<std::size_t>(lay.plot_rows() + 1));
    c.vertical_text(justified(top, lay.bottom, static_cast<int>(text.size()), title.justify), c.left, text,
                    chart_color(title.titlecolor));
}

// One column, h eighths of a cell above (h > 0) or below the zero line. Without block characters
// the column is whole cells of colour.
void draw_column(Canvas& c, const Layout& lay, int col, long h, bool utf8, Color bar) {
    int zero_row = lay.bottom - lay.zero_cell();  // the row just above the zero line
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

void draw_columns(Canvas& c, const Layout& lay, const float* values, int n, const chart_axis& xaxis, bool utf8) {
    int span_left = lay.slots_left, span_right = lay.slots_left + n * lay.slot_w - 1;
    int zero_row = lay.bottom - lay.zero_cell();
    for (int col = span_left; col <= span_right; ++col)
        c.put(zero_row, col, utf8 ? kLowerBlock0 + 1 : U'_', chart_color(xaxis.axiscolor), c.background);
    double eighths_per_step = 8.0 * lay.rows_per_interval;
    double lowest = -8.0 * lay.zero_cell(), highest = 8.0 * (lay.plot_rows() - lay.zero_cell());
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(values[k])) continue;
        double e = std::clamp(static_cast<double>(values[k]) / lay.scale.step * eighths_per_step, lowest, highest);
        long h = std::lround(e);
        if (h != 0) draw_column(c, lay, lay.slots_left + k * lay.slot_w + lay.bar_off, h, utf8, chart_color(kSeriesColor));
    }
}

void draw_categories(Canvas& c, const Layout& lay, const std::vector<std::string_view>& labels, const chart_axis& xaxis) {
    Color fg = chart_color(xaxis.axiscolor);
    auto per_row = static_cast<std::size_t>(lay.slot_w - 1);
    int last_row = lay.bottom + lay.label_rows;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        int bar = lay.slots_left + static_cast<int>(k) * lay.slot_w + lay.bar_off;
        auto label = labels[k];
        // The end of the label on the lower row, what is left of it on the row above.
        std::size_t split = label.size() > per_row ? label.size() - per_row : 0;
        auto lower = label.substr(split), upper = label.substr(0, split);
        c.text(last_row, bar + (lay.bar_w - static_cast<int>(lower.size())) / 2, lower, fg);
        c.text(last_row - 1, bar + (lay.bar_w - static_cast<int>(upper.size())) / 2, upper, fg);
    }
    const auto& title = xaxis.axistitle;
    auto text = title_text(title);
    int span_right = lay.slots_left + static_cast<int>(labels.size()) * lay.slot_w - 1;
    c.text(last_row + 1, justified(lay.slots_left, span_right, static_cast<int>(text.size()), title.justify), text,
           chart_color(title.titlecolor));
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
    auto lay = plan(area, labels, values, n);
    if (!lay) return 1;

    for (int row = 0; row <= whole.bottom; ++row)
        for (int col = 0; col <= whole.right; ++col) whole.put(row, col, U' ', bar, background);
    if (env.chartwindow.border) draw_border(whole, utf8, chart_color(env.chartwindow.bordercolor));
    const auto& title = env.maintitle;
    auto text = title_text(title);
    area.text(area.top, justified(area.left + 1, area.right - 1, static_cast<int>(text.size()), title.justify), text,
              chart_color(title.titlecolor));
    draw_value_axis(area, *lay, env.yaxis, utf8);
    draw_columns(area, *lay, values, n, env.xaxis, utf8);
    draw_categories(area, *lay, labels, env.xaxis);
    screen.touch();
    return 0;
}

}  // namespace nimbo
