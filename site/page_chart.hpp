// Charts drawn for the page: inline SVG in the page's own colours (the stylesheet's, light and
// dark) and fonts, a value axis with its unit and light gridlines, horizontal labels, a legend
// beside it in the page. Every figure is already in the units shown. A chart is sized by its
// viewBox alone and scales with the page; its text is large enough in the viewBox to read at least
// 11 CSS px on a phone.
//
// The bars of a kind are one path of a closed rectangle each, and the marks of a kind one path of
// a triangle each, in the order of the keys in its data-keys (each mark's date or month), so that
// a year of days stays small; the svg carries its scale (data-scale: the plot's top and bottom in
// the viewBox and the values there), so that what is drawn can be checked against what was meant.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/html_text.hpp"

namespace nimbo {

constexpr int kPageChartW = 600, kPageChartFont = 19;

struct ChartTick {
    double slot;  // where along the slots (0 the first slot's left edge; .5 its middle)
    std::string label;
    bool line = true;  // a tick mark there (else the label alone)
};

struct LegendKey {
    Html::Literal cls;  // the swatch's class: "k-bar", "k-normal", "k-record", ...
    std::string text;
};

class PageChart {
public:
    // A chart of n slots along the bottom and values from lo to hi (widened to round ticks)
    // upward; unit is the value axis's label ("°F", "in").
    PageChart(std::string_view id, std::string_view title, std::string_view unit, int slots, double lo, double hi,
              int height = 300);

    // A band over the slots from low to high where both are given (a polygon through the
    // slots' middles, or a step of the slots' width with steps).
    void band(const std::vector<std::optional<double>>& low, const std::vector<std::optional<double>>& high,
              Html::Literal cls, bool steps = false);
    // A bar across a slot from lo to hi (at least 2 units tall), under its key.
    void bar(int slot, double lo, double hi, Html::Literal cls, std::string_view key);
    // A column from zero up to v; a value of zero a short flat mark on the zero line, so that a
    // dry day reads apart from a day without a record.
    void column(int slot, double v, const Html& data = {});
    // A short level mark across a slot at v.
    void level(int slot, double v, Html::Literal cls);
    // A line through the slots' middles where values are given.
    void line(const std::vector<std::optional<double>>& values, Html::Literal cls);
    // A triangle at v over the slot, pointing up (above the bar) or down (below it).
    void mark(int slot, double v, bool up, Html::Literal cls, std::string_view key);
    void ticks(const std::vector<ChartTick>& along);

    // The svg with role="img", its title and its desc (desc: what a reader who cannot see it is
    // told), and the legend after it, in a <figure>.
    Html figure(std::string_view desc, const std::vector<LegendKey>& legend) const;

    double x(double slot) const { return left_ + slot * slot_w_; }
    double y(double v) const { return bottom_ - (v - lo_) / (hi_ - lo_) * (bottom_ - top_); }
    double slot_w() const { return slot_w_; }

private:
    std::string id_, title_;
    int slots_, height_;
    double lo_, hi_, step_;
    double left_, right_, top_, bottom_, slot_w_;
    Html axes_, marks_;
    std::string unit_;
    struct Shapes {
        std::string_view cls;
        Html d;
        std::string keys;
    };
    std::vector<Shapes> shapes_;  // in the order first drawn
    Shapes& shapes(Html::Literal cls, std::string_view key);
    void rectangle(Html& d, double x, double y, double w, double h) const;
};

// A value as the chart's data gives it: to places, "-" before a negative.
std::string chart_number(double v, int places = 1);
// Rounded round numbers for an axis from lo to hi with about five steps.
struct AxisSteps {
    double lo, hi, step;
};
AxisSteps axis_steps(double lo, double hi);

}  // namespace nimbo
