/*
 * Turns values per slot into an inline SVG chart with a legend. The constructor fixes the scale
 * and draws the grid; later calls append to one of three stores: axes_ for grid, ticks and labels,
 * marks_ for bands, columns, levels and lines, and shapes_ for bars and triangles grouped by
 * class. figure() writes them in that order, so shapes lie over marks whatever the order of calls,
 * while within marks_ a later call covers an earlier one. Positions come from x() and y(), and
 * since y grows downward in SVG, a larger value has a smaller y.
 */
#include "site/page_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nimbo {

namespace {

void number(Html& out, double v) { out.text(chart_number(v, 1)); }

// x1,y1 x2,y2 ... as a path's points after its M.
void point(Html& out, double x, double y, bool first) {
    // M starts a separate piece and L continues the current one, so passing first again after a
    // gap lets one path hold several pieces.
    if (first) out += "M";
    else out += "L";
    number(out, x);
    out += ",";
    number(out, y);
}

}  // namespace

std::string chart_number(double v, int places) {
    char buf[48];
    // Rounding before printing lets the zero test work: -0.04 to one place becomes -0.0 here,
    // equals zero and is reset, where printing it directly would give "-0.0".
    double r = std::round(v * std::pow(10.0, places)) / std::pow(10.0, places);
    if (r == 0) r = 0;  // no "-0"
    std::snprintf(buf, sizeof buf, "%.*f", places, r);
    return buf;
}

// Picks the step, then moves both ends outward to multiples of it. For 12 to 47 raw is 7 and p is
// 1; 1, 2, 2.5 and 5 are too small, so the step is 10 and the axis runs from 10 to 50.
AxisSteps axis_steps(double lo, double hi) {
    // Equal ends would make raw zero, which has no logarithm. For 5 and 5 the range becomes 4 to
    // 6, with a step of 0.5.
    if (!(hi > lo)) {
        lo -= 1;
        hi += 1;
    }
    const double raw = (hi - lo) / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    // Since p is the power of ten at or below raw, ten times p is large enough whenever no smaller
    // multiple is.
    double step = 10 * p;
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * p >= raw) {
            step = m * p;
            break;
        }
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

PageChart::PageChart(std::string_view id, std::string_view title, std::string_view unit, int slots, double lo, double hi,
                     int height)
    : id_(id), title_(title), slots_(std::max(slots, 1)), height_(height), unit_(unit) {
    // The grid loop calls y(), which reads lo_, hi_, top_ and bottom_, so the scale and margins
    // must be set before it.
    const AxisSteps a = axis_steps(lo, hi);
    lo_ = a.lo, hi_ = a.hi, step_ = a.step;
    // Room for the value labels at the left, the unit above the plot and the ticks' names below.
    left_ = 58, right_ = kPageChartW - 8, top_ = 34, bottom_ = height_ - 30;
    // With 31 slots this is 534 / 31, about 17.2 units. The constructor raises slots to at least
    // 1, so the division is defined.
    slot_w_ = (right_ - left_) / slots_;
    const int places = step_ < 0.1 ? 2 : step_ < 1 ? 1 : 0;
    // The extra half step absorbs the error of repeated addition, which could otherwise drop the
    // gridline at hi_.
    for (double v = lo_; v <= hi_ + step_ / 2; v += step_) {
        const double yy = y(v);
        axes_ += "<path class=\"grid\" d=\"";
        point(axes_, left_, yy, true);
        axes_ += "H";
        number(axes_, right_);
        axes_ += "\"/><text class=\"yl\" x=\"";
        number(axes_, left_ - 6);
        axes_ += "\" y=\"";
        // Text is placed by its baseline; lowering it by about a third of the font size centres
        // the digits on the gridline.
        number(axes_, yy + kPageChartFont * 0.35);
        axes_ += "\">";
        axes_.text(chart_number(v, places));
        axes_ += "</text>";
    }
    axes_ += "<text class=\"unit\" x=\"4\" y=\"";
    number(axes_, top_ - 12);
    axes_ += "\">";
    axes_.text(unit_);
    axes_ += "</text>";
}

// Each unbroken run of slots with both values becomes one closed polygon, and all runs share one
// path. If the lists differ in length, the extra entries of the longer are ignored.
void PageChart::band(const std::vector<std::optional<double>>& low, const std::vector<std::optional<double>>& high,
                     Html::Literal cls, bool steps) {
    const int n = static_cast<int>(std::min(low.size(), high.size()));
    Html d;
    for (int k = 0; k < n;) {
        if (!low[static_cast<std::size_t>(k)] || !high[static_cast<std::size_t>(k)]) {
            ++k;
            continue;
        }
        int end = k;
        while (end < n && low[static_cast<std::size_t>(end)] && high[static_cast<std::size_t>(end)]) ++end;
        // Along the top left to right, back along the bottom.
        bool first = true;
        for (int i = k; i < end; ++i) {
            const double v = *high[static_cast<std::size_t>(i)];
            // A run of slot 3 alone gives the corners (3, high), (4, high) here, then (4, low),
            // (3, low) on the way back.
            if (steps) {
                point(d, x(i), y(v), first);
                point(d, x(i + 1), y(v), false);
            } else {
                point(d, x(i + 0.5), y(v), first);
            }
            first = false;
        }
        for (int i = end - 1; i >= k; --i) {
            const double v = *low[static_cast<std::size_t>(i)];
            if (steps) {
                point(d, x(i + 1), y(v), false);
                point(d, x(i), y(v), false);
            } else {
                point(d, x(i + 0.5), y(v), false);
            }
        }
        d += "Z";
        k = end;
    }
    if (d.empty()) return;
    marks_.add({"<path class=\""});
    marks_ += cls;
    marks_.add({"\" d=\"", d, "\"/>"});
}

// Call this once for each shape drawn, since it adds a key every time and the keys must match the
// pieces of the path in number and order. The reference points into a vector, so use it before the
// next call, which may insert and move the entries.
PageChart::Shapes& PageChart::shapes(Html::Literal cls, std::string_view key) {
    auto at = std::find_if(shapes_.begin(), shapes_.end(), [&](const Shapes& s) { return s.cls == cls.markup(); });
    if (at == shapes_.end()) at = shapes_.insert(shapes_.end(), Shapes{cls.markup(), {}, {}});
    if (!at->keys.empty()) at->keys += ' ';
    at->keys += key;
    return *at;
}

void PageChart::rectangle(Html& d, double x0, double y0, double w, double h) const {
    point(d, x0, y0, true);
    d += "h";
    number(d, w);
    d += "v";
    number(d, h);
    d += "h";
    number(d, -w);
    d += "z";
}

void PageChart::bar(int slot, double lo, double hi, Html::Literal cls, std::string_view key) {
    // A year's days fill their slots: a gap between them would leave no bar a whole pixel wide.
    const double w = slot_w_ < 4 ? slot_w_ : slot_w_ * 0.6;
    double top = y(hi), h = y(lo) - top;
    // A thin bar grows equally both ways, keeping its centre: a height of 0.5 moves the top up by
    // 0.75. The shift must be worked out before h is overwritten.
    if (h < 2) top -= (2 - h) / 2, h = 2;
    rectangle(shapes(cls, key).d, x(slot + 0.5) - w / 2, top, w, h);
}

void PageChart::column(int slot, double v, const Html& data) {
    // A dry day: a flat mark on the zero line, as wide as a column.
    const double w = std::max(slot_w_ * 0.6, 1.0);
    // Both cases measure from y(0), so the axis range should take in zero.
    const double top = v > 0 ? y(v) : y(0) - 3, h = v > 0 ? y(0) - top : 3;
    if (v > 0) marks_ += "<rect class=\"col\" x=\"";
    else marks_ += "<rect class=\"dry\" x=\"";
    number(marks_, x(slot + 0.5) - w / 2);
    marks_ += "\" y=\"";
    number(marks_, top);
    marks_ += "\" width=\"";
    number(marks_, w);
    marks_ += "\" height=\"";
    number(marks_, h);
    // The data lands inside the tag straight after a closing quote, so it must be whole attributes
    // with a leading space, or empty.
    marks_.add({"\"", data, "/>"});
}

void PageChart::level(int slot, double v, Html::Literal cls) {
    marks_ += "<path class=\"";
    marks_ += cls;
    marks_ += "\" d=\"";
    point(marks_, x(slot + 0.1), y(v), true);
    marks_ += "H";
    number(marks_, x(slot + 0.9));
    marks_ += "\"/>";
}

void PageChart::line(const std::vector<std::optional<double>>& values, Html::Literal cls) {
    Html d;
    bool first = true;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (!values[k]) {
            // A missing value breaks the line, so the gap is not bridged: values in slots 0, 1, 3
            // and 4 give two pieces.
            first = true;
            continue;
        }
        point(d, x(static_cast<double>(k) + 0.5), y(*values[k]), first);
        first = false;
    }
    if (d.empty()) return;
    marks_ += "<path class=\"";
    marks_ += cls;
    marks_.add({"\" d=\"", d, "\"/>"});
}

void PageChart::mark(int slot, double v, bool up, Html::Literal cls, std::string_view key) {
    // s is half the base. With 31 slots 13.8 is cut to 7, and with 365 slots 1.2 is raised to 3,
    // so the triangle stays visible.
    const double cx = x(slot + 0.5), s = std::clamp(slot_w_ * 0.8, 3.0, 7.0);
    const double base = up ? y(v) - 3 : y(v) + 3;
    Html& d = shapes(cls, key).d;
    point(d, cx - s, base, true);
    d += "h";
    number(d, 2 * s);
    d += "l";
    number(d, -s);
    d += ",";
    // The tip lies 2s beyond the base, away from the value: with s at 7, an upward mark spans y(v)
    // - 3 to y(v) - 17.
    number(d, up ? -2 * s : 2 * s);
    d += "z";
}

void PageChart::ticks(const std::vector<ChartTick>& along) {
    for (const ChartTick& t : along) {
        if (t.line) {
            axes_ += "<path class=\"tick\" d=\"";
            point(axes_, x(t.slot), bottom_, true);
            axes_ += "v6\"/>";
        }
        if (t.label.empty()) continue;
        axes_ += "<text class=\"xl\" x=\"";
        number(axes_, x(t.slot));
        axes_ += "\" y=\"";
        number(axes_, bottom_ + kPageChartFont + 2);
        axes_ += "\">";
        axes_.text(t.label);
        axes_ += "</text>";
    }
}

Html PageChart::figure(std::string_view desc, const std::vector<LegendKey>& legend) const {
    Html out("<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pc\" role=\"img\" viewBox=\"0 0 ");
    out.add({kPageChartW, " ", height_});
    const Html id = html_escaped(id_);
    // The title and desc ids are built from the chart's id, so that id must be unique within the
    // page for the label to refer to this chart.
    out.add({"\" font-size=\"", kPageChartFont, "\" aria-labelledby=\"", id, "-t ", id, "-d\" data-scale=\""});
    number(out, top_);
    out += " ";
    number(out, bottom_);
    out += " ";
    out.text(chart_number(hi_, 3));
    out += " ";
    out.text(chart_number(lo_, 3));
    out.add({"\"><title id=\"", id, "-t\">", html_escaped(title_), "</title><desc id=\"", id, "-d\">", html_escaped(desc),
             "</desc><rect class=\"bg\" width=\"", kPageChartW, "\" height=\"", height_, "\"/>"});
    out += axes_;
    out += "<path class=\"axis\" d=\"";
    point(out, left_, top_, true);
    out += "V";
    number(out, bottom_);
    out += "H";
    number(out, right_);
    out += "\"/>";
    out += marks_;
    for (const Shapes& sh : shapes_) {
        out += "<path class=\"";
        out.text(sh.cls);
        out += "\" data-keys=\"";
        out.text(sh.keys);
        out.add({"\" d=\"", sh.d, "\"/>"});
    }
    out += "</svg>\n";
    if (!legend.empty()) {
        out += "<ul class=\"legend\">";
        for (const LegendKey& k : legend) {
            out += "<li><span class=\"key ";
            out += k.cls;
            out.add({"\"></span>", html_escaped(k.text), "</li>"});
        }
        out += "</ul>\n";
    }
    out += "</figure>\n";
    return out;
}

}  // namespace nimbo
