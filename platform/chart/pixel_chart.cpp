/*
 * Paints a column chart into a picture, one palette index per pixel. One entry point plans in
 * character cells and scales that plan up to pixels, so everything sits where a screen of that
 * many cells would have it; the other plans directly in pixels with the font's size as the
 * character size. Both refuse unusable input before painting, so the picture is untouched when
 * they return 1. Both then hand their plan to one painter, which clears the picture and draws
 * through a pen, later parts covering earlier ones.
 */
#include "platform/chart/pixel_chart.hpp"

#include <string_view>
#include <vector>

#include "platform/chart/chart_plan.hpp"

namespace nimbo {

namespace {

// Text advances by cell_w and cell_h, which can differ from the font's own glyph size when the
// plan was scaled from screen cells.
struct Pen {
    Picture& pic;
    const BitmapFont& font;
    int cell_w, cell_h;

    // The glyph in the middle of the character's cell at (x, y).
    void glyph(char c, int x, int y, std::uint8_t color) {
        // An 8-pixel glyph in a 10-pixel cell moves right by 1. A glyph larger than its cell
        // spills into the neighbours; the picture drops what falls outside it.
        x += (cell_w - font.width()) / 2;
        y += (cell_h - font.height()) / 2;
        for (int gy = 0; gy < font.height(); ++gy)
            for (int gx = 0; gx < font.width(); ++gx)
                if (font.pixel(c, gx, gy)) pic.plot(x + gx, y + gy, color);
    }
    void text(const Placed& t, Color color) {
        int x = t.x;
        for (char c : t.text) glyph(c, x, t.y, static_cast<std::uint8_t>(color)), x += cell_w;
    }
    void vertical_text(const Placed& t, Color color) {
        int y = t.y;
        for (char c : t.text) glyph(c, t.x, y, static_cast<std::uint8_t>(color)), y += cell_h;
    }
    // Both ends are inclusive, hence the + 1.
    void hline(int x0, int x1, int y, Color c) { pic.fill(x0, y, x1 - x0 + 1, 1, static_cast<std::uint8_t>(c)); }
    void vline(int x, int y0, int y1, Color c) { pic.fill(x, y0, 1, y1 - y0 + 1, static_cast<std::uint8_t>(c)); }
};

void draw_value_axis(Pen& pen, const ChartPlan& p, const chart_axis& axis) {
    Color fg = chart_color(axis.axiscolor);
    int line_x = p.axis_x + p.area.char_w / 2;
    pen.vline(line_x, p.top(), p.bottom, fg);
    for (int i = 0; i < static_cast<int>(p.ticks.size()); ++i) {
        pen.hline(p.axis_x, line_x, p.tick_row(i), fg);
        // The label's middle on its tick.
        Placed label = p.tick_label(i);
        // The plan ends the label's cell on the tick's row: 16 pixels high at row 100, it covers
        // 85 to 100. Half a height down makes that 93 to 108.
        label.y += p.area.char_h / 2;
        pen.text(label, fg);
    }
    pen.vertical_text(p.axis_title(axis.axistitle), chart_color(axis.axistitle.titlecolor));
}

// The chart of plan p, whose texts are in cells of cell_w x cell_h pixels, on the picture's
// width x height pixels from its top-left corner; the border runs through the middle of the
// cells round their edge.
std::int16_t draw_planned(Picture& picture, const BitmapFont& font, const ChartPlan& p, int cell_w, int cell_h, int width,
                          int height, const chartenv& env, const std::vector<std::string_view>& labels, const float* values,
                          int n) {
    Pen pen{picture, font, cell_w, cell_h};
    // Clears the whole picture, including any strip right of or below width x height.
    picture.fill(0, 0, picture.width(), picture.height(), static_cast<std::uint8_t>(chart_color(env.chartwindow.background)));
    if (env.chartwindow.border) {
        Color c = chart_color(env.chartwindow.bordercolor);
        // With width 640 and cell_w 8 the sides run at x 4 and 635.
        int x0 = cell_w / 2, y0 = cell_h / 2, x1 = width - 1 - x0, y1 = height - 1 - y0;
        pen.hline(x0, x1, y0, c);
        pen.hline(x0, x1, y1, c);
        pen.vline(x0, y0, y1, c);
        pen.vline(x1, y0, y1, c);
    }
    pen.text(p.main_title(env.maintitle), chart_color(env.maintitle.titlecolor));
    draw_value_axis(pen, p, env.yaxis);
    // Drawn before the columns, so a positive column covers this line while a negative one starts
    // below it.
    pen.hline(p.slots_left, p.span_right(n), p.zero_row(), chart_color(env.xaxis.axiscolor));
    auto bar = static_cast<std::uint8_t>(chart_color(kSeriesColor));
    for (int k = 0; k < n; ++k) {
        // Whole pixels, 0 for a non-finite value. With h = 5 and the zero row at 100, the column
        // fills rows 96 to 100.
        long h = p.column(values[k], 1);
        // Up from the zero line's row, or down from the row below it.
        if (h > 0) picture.fill(p.bar_x(k), p.zero_row() - static_cast<int>(h) + 1, p.bar_w, static_cast<int>(h), bar);
        if (h < 0) picture.fill(p.bar_x(k), p.zero_row() + 1, p.bar_w, static_cast<int>(-h), bar);
    }
    Color fg = chart_color(env.xaxis.axiscolor);
    for (int k = 0; k < n; ++k) {
        pen.text(p.label_lower(k, labels[static_cast<std::size_t>(k)]), fg);
        // Empty when the label fits one row, so with a single label row nothing is written into
        // the plotting area above.
        pen.text(p.label_upper(k, labels[static_cast<std::size_t>(k)]), fg);
    }
    pen.text(p.x_title(env.xaxis.axistitle, n), chart_color(env.xaxis.axistitle.titlecolor));
    return 0;
}

// The views point into the caller's strings; a null category becomes an empty label.
std::vector<std::string_view> label_views(const char* const* categories, int n) {
    std::vector<std::string_view> labels;
    for (int k = 0; k < n; ++k) labels.emplace_back(categories[k] ? categories[k] : "");
    return labels;
}

// Must pass before label_views, which reads categories[0..n) unchecked.
bool drawable(const chartenv& env, const char* const* categories, const float* values, int n) {
    return env.charttype == kColumnChart && n > 0 && categories && values;
}

}  // namespace

std::int16_t draw_pixel_chart(Picture& picture, const BitmapFont& font, int cols, int rows, const chartenv& env,
                              const char* const* categories, const float* values, int n) {
    if (!drawable(env, categories, values, n) || cols <= 0 || rows <= 0) return 1;
    // Rounded down: 645 pixels over 80 columns give 8-pixel cells and leave 5 pixels of background
    // on the right. Fewer pixels than columns give 0, refused next.
    int cell_w = picture.width() / cols, cell_h = picture.height() / rows;
    if (cell_w <= 0 || cell_h <= 0) return 1;
    auto labels = label_views(categories, n);
    int inset = env.chartwindow.border ? 1 : 0;  // the border takes the cells round the edge
    // Characters are 1 x 1 here, as in draw_chart, so the same cols and rows accept or refuse the
    // same data.
    auto plan = plan_chart(ChartArea{inset, inset, cols - 1 - inset, rows - 1 - inset}, labels, values, n);
    if (!plan) return 1;
    return draw_planned(picture, font, plan->scaled(cell_w, cell_h), cell_w, cell_h, cols * cell_w, rows * cell_h, env,
                        labels, values, n);
}

std::int16_t draw_pixel_chart(Picture& picture, const BitmapFont& font, const chartenv& env, const char* const* categories,
                              const float* values, int n) {
    if (!drawable(env, categories, values, n)) return 1;
    const int w = font.width(), h = font.height();
    auto labels = label_views(categories, n);
    // The border takes a character's width and height round the edge.
    int inset_x = env.chartwindow.border ? w : 0, inset_y = env.chartwindow.border ? h : 0;
    ChartArea area{inset_x, inset_y, picture.width() - 1 - inset_x, picture.height() - 1 - inset_y, w, h, kPixelLabelGap};
    // A border can use up a small picture: 16 pixels wide with an 8-pixel font gives left 8 and
    // right 7.
    if (area.right <= area.left || area.bottom <= area.top) return 1;
    auto plan = plan_chart(area, labels, values, n);
    if (!plan) return 1;
    return draw_planned(picture, font, *plan, w, h, picture.width(), picture.height(), env, labels, values, n);
}

}  // namespace nimbo
