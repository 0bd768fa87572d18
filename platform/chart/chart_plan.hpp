// Where everything of a column chart goes, computed once for any surface: a screen of character
// cells or a picture of pixels. Positions are in units of the surface (a cell, a pixel), and a
// character of text takes char_w x char_h units. From the top: the main title, the row of the
// highest tick's label, the plotting area, the category labels (one row, or two rows of
// characters where the columns are narrow) and the horizontal axis title. The value axis title
// runs down the left edge beside the tick labels. Every tick lies on the lower edge of a unit row,
// the same whole number of units apart, and the columns rise from the zero line or hang below it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/axis_scale.hpp"
#include "platform/chart/chart.hpp"

namespace nimbo {

// The part of the surface the chart may use, inclusive bounds. Neighbouring category labels keep
// label_gap units apart, a blank character where it is 0 (on cells); a font's glyphs have blank
// columns of their own, so that on pixels a smaller gap reads as well.
struct ChartArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    int char_w = 1, char_h = 1;
    int label_gap = 0;
    int gap() const { return label_gap > 0 ? label_gap : char_w; }
};

// A text and the unit where its first character's top-left corner goes.
struct Placed {
    std::string_view text;
    int x = 0, y = 0;
};

std::string_view title_text(const chart_title& t);

class ChartPlan {
public:
    ChartArea area;
    AxisScale scale;
    std::vector<std::string> ticks;
    int per_interval = 0;  // units between two ticks
    int bottom = 0;        // lowest unit row of the plotting area, the lowest tick on its lower edge
    int label_rows = 0;    // 1 or 2
    int axis_x = 0;        // the value axis takes one character's width from here
    int slots_left = 0, slot_w = 0;  // n equal slots from slots_left
    int bar_off = 0, bar_w = 0;      // the column within its slot

    int plot_units() const { return scale.intervals() * per_interval; }
    int zero_units() const { return static_cast<int>(-scale.first) * per_interval; }  // above bottom
    int top() const { return bottom - plot_units(); }  // the row on whose lower edge the highest tick lies
    int zero_row() const { return bottom - zero_units(); }  // the row just above the zero line
    int tick_row(int i) const { return bottom - i * per_interval; }  // tick i lies on its lower edge
    int bar_x(int k) const { return slots_left + k * slot_w + bar_off; }
    int span_right(int n) const { return slots_left + n * slot_w - 1; }

    // How far value v's column reaches from the zero line, in 1/sub of a unit (negative below it),
    // cut off at the ends of the axis. Non-finite values have no column.
    long column(float v, int sub) const;

    Placed main_title(const chart_title& t) const;
    Placed tick_label(int i) const;  // ends just left of the value axis, on the tick's row
    // Down the left edge, one character per row, as much as the axis's height holds.
    Placed axis_title(const chart_title& t) const;
    // The end of a label on the lower label row, what is left of it on the row above; each centred
    // under its column.
    Placed label_lower(int k, std::string_view label) const;
    Placed label_upper(int k, std::string_view label) const;
    Placed x_title(const chart_title& t, int n) const;
    // The same plan on a surface whose units are unit_w x unit_h of these: on pixels, for a
    // screen of cells that size.
    ChartPlan scaled(int unit_w, int unit_h) const;
    // Characters of a label on one row: the gap stays between neighbours.
    std::size_t per_row() const { return static_cast<std::size_t>((slot_w - area.gap()) / area.char_w); }

private:
    int centred_on_bar(int k, std::string_view t) const;
};

// The plan for n values labelled labels[0..n) in the area; nothing when the area cannot hold
// the columns and their labels, or no value is finite.
std::optional<ChartPlan> plan_chart(const ChartArea& area, const std::vector<std::string_view>& labels,
                                    const float* values, int n);

}  // namespace nimbo
