/*
 * Draws a column chart as SVG markup in two stages: plan_chart lays it out in character cells, and
 * scaled turns those into drawing units. svg_chart then walks the plan and emits rectangles and
 * texts through the Svg helper, which gathers the markup and gives each element its colour. SVG
 * paints in document order, so the background goes first and the column labels come after the
 * bars.
 */
#include "site/svg_chart.hpp"

#include <cstdio>
#include <string>

#include "platform/chart/chart_plan.hpp"
#include "platform/core/picture.hpp"
#include "site/html_text.hpp"

namespace nimbo {

namespace {

struct Svg {
    Html out;

    void number(long v) { out.add({v}); }
    // fill="#RRGGBB" class="cN" for a chart palette index.
    void colour(int chart_index, std::string_view cls = {}) {
        Color pc = chart_color(chart_index);
        char hex[8];
        // The mask keeps the number to six hex digits, which with the # and the ending null just
        // fill the buffer.
        std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(pc_palette_rgb()[pc % 16] & 0xFFFFFF));
        out += " fill=\"";
        out.text(hex);
        out += "\" class=\"c";
        number(pc % 16);
        if (!cls.empty()) {
            out += " ";
            out.text(cls);
        }
        out += "\"";
    }
    void rect(int x, int y, int w, int h, int chart_index, std::string_view cls = {}, const Html& extra = {}) {
        if (w <= 0 || h <= 0) return;
        out += "<rect x=\"";
        number(x);
        out += "\" y=\"";
        number(y);
        out += "\" width=\"";
        number(w);
        out += "\" height=\"";
        number(h);
        out += "\"";
        colour(chart_index, cls);
        out += extra;
        out += "/>";
    }
    // The text's characters in cells from (x, y), each cell char_w wide: the glyphs are stretched
    // or squeezed to exactly that, whatever the reader's monospace font.
    void text(const Placed& t, int char_w, int char_h, int chart_index) {
        if (t.text.empty()) return;
        out += "<text x=\"";
        number(t.x);
        out += "\" y=\"";
        // SVG places text by its baseline, so y moves three quarters down the cell: 12 in a cell
        // 16 high.
        number(t.y + char_h * 3 / 4);
        out += "\" textLength=\"";
        // One cell a byte, which holds because shown_text_ascii swaps bytes one for one: "Jan" in
        // cells 8 wide spans 24.
        number(static_cast<long>(t.text.size()) * char_w);
        out += "\" lengthAdjust=\"spacingAndGlyphs\"";
        colour(chart_index);
        out += ">";
        out.text(shown_text_ascii(t.text));
        out += "</text>";
    }
    // One character a cell, down from (x, y).
    void vertical_text(const Placed& t, int char_w, int char_h, int chart_index) {
        int y = t.y;
        for (char c : t.text) {
            // A space draws nothing but still takes up its cell. The view is of the loop's own c,
            // so it is good only during this call.
            if (c != ' ') text(Placed{std::string_view(&c, 1), t.x, y}, char_w, char_h, chart_index);
            y += char_h;
        }
    }
    // Chart texts are drawn as the terminal draws them: a byte beyond ASCII shows as '?'.
    static std::string shown_text_ascii(std::string_view t) {
        std::string s(t);
        for (char& c : s)
            if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
        return s;
    }
};

}  // namespace

std::string chart_value_text(float v, int decimals) {
    char buf[48];
    // The largest float has 39 digits before the point; with a sign, the point and six decimals it
    // still fits the buffer. Beyond that the text may be cut short.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

Html svg_chart(const chartenv& env, const std::vector<std::string_view>& labels, const std::vector<float>& values,
                      int decimals, const SvgChart& text) {
    const int n = static_cast<int>(values.size());
    // Labels are read by the values' index further down, so the two lists must be of one length.
    if (env.charttype != kColumnChart || n <= 0 || static_cast<int>(labels.size()) != n) return {};
    // A border takes the outermost cells, which leaves columns 1 to 78 and rows 1 to 23 of the 80
    // by 25.
    const int inset = env.chartwindow.border ? 1 : 0;
    auto cells = plan_chart(ChartArea{inset, inset, kSvgChartCols - 1 - inset, kSvgChartRows - 1 - inset}, labels,
                            values.data(), n);
    if (!cells) return {};
    const ChartPlan p = cells->scaled(kSvgCellW, kSvgCellH);
    const int cw = p.area.char_w, ch = p.area.char_h;
    const int width = kSvgChartCols * kSvgCellW, height = kSvgChartRows * kSvgCellH;

    Svg s;
    s.out.reserve(8192);
    s.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" role=\"img\" viewBox=\"0 0 ";
    s.number(width);
    s.out += " ";
    s.number(height);
    const Html id = html_escaped(text.id);
    s.out.add({"\" aria-labelledby=\"", id, "-t ", id, "-d\" font-family=\"monospace\" font-size=\"13\"><title id=\"", id,
               "-t\">", html_escaped(Svg::shown_text_ascii(title_text(env.maintitle))), "</title><desc id=\"", id, "-d\">",
               html_escaped(text.description), "</desc>"});

    s.rect(0, 0, width, height, env.chartwindow.background, "bg");
    if (env.chartwindow.border) {
        // Through the middle of the edge cells, as on the picture of pixels.
        int x0 = kSvgCellW / 2, y0 = kSvgCellH / 2, x1 = width - 1 - x0, y1 = height - 1 - y0;
        int c = env.chartwindow.bordercolor;
        // The lines run from 4 to 635 across and from 8 to 391 down. Both ends are included, hence
        // the + 1 in each length.
        s.rect(x0, y0, x1 - x0 + 1, 1, c);
        s.rect(x0, y1, x1 - x0 + 1, 1, c);
        s.rect(x0, y0, 1, y1 - y0 + 1, c);
        s.rect(x1, y0, 1, y1 - y0 + 1, c);
    }
    s.text(p.main_title(env.maintitle), cw, ch, env.maintitle.titlecolor);

    // The value axis: its line through the middle of its character, a tick at each label.
    const int axis = env.yaxis.axiscolor, line_x = p.axis_x + cw / 2;
    s.rect(line_x, p.top(), 1, p.bottom - p.top() + 1, axis);
    for (int i = 0; i < static_cast<int>(p.ticks.size()); ++i) {
        s.rect(p.axis_x, p.tick_row(i), line_x - p.axis_x + 1, 1, axis);
        Placed label = p.tick_label(i);
        label.y += ch / 2;  // the label's middle on its tick
        s.text(label, cw, ch, axis);
    }
    s.vertical_text(p.axis_title(env.yaxis.axistitle), cw, ch, env.yaxis.axistitle.titlecolor);

    s.rect(p.slots_left, p.zero_row(), p.span_right(n) - p.slots_left + 1, 1, env.xaxis.axiscolor);
    for (int k = 0; k < n; ++k) {
        const float v = values[static_cast<std::size_t>(k)];
        // The height is signed. With the zero line at 300, a height of 40 fills 261 to 300 and one
        // of -40 fills 301 to 340. A height of zero gets no rect, and so no data-value in the
        // markup.
        long h = p.column(v, 1);
        if (h == 0) continue;
        // Up from the zero line's row, or down from the row below it.
        int y = h > 0 ? p.zero_row() - static_cast<int>(h) + 1 : p.zero_row() + 1;
        const Html extra{" data-label=\"", html_escaped(labels[static_cast<std::size_t>(k)]), "\" data-value=\"",
                         html_escaped(chart_value_text(v, decimals)), "\""};
        s.rect(p.bar_x(k), y, p.bar_w, static_cast<int>(h > 0 ? h : -h), kSeriesColor, "bar", extra);
    }
    for (int k = 0; k < n; ++k) {
        s.text(p.label_lower(k, labels[static_cast<std::size_t>(k)]), cw, ch, env.xaxis.axiscolor);
        s.text(p.label_upper(k, labels[static_cast<std::size_t>(k)]), cw, ch, env.xaxis.axiscolor);
    }
    s.text(p.x_title(env.xaxis.axistitle, n), cw, ch, env.xaxis.axistitle.titlecolor);
    s.out += "</svg>";
    // A member is not moved on return unless asked, and the whole markup would be copied.
    return std::move(s.out);
}

}  // namespace nimbo
