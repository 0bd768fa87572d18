#include "platform/chart/chart_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace nimbo {

namespace {
// Where a text of len units starts in [from, to] for a justification (1 left, 2 centred, 3 right).
int justified(int from, int to, int len, int justify) {
    if (justify == 1) return from;
    if (justify == 3) return to - len + 1;
    return from + (to - from + 1 - len) / 2;
}
int length(std::string_view t, int char_w) { return static_cast<int>(t.size()) * char_w; }
}  // namespace

std::string_view title_text(const chart_title& t) { return {t.title, strnlen(t.title, sizeof t.title)}; }

std::optional<ChartPlan> plan_chart(const ChartArea& area, const std::vector<std::string_view>& labels,
                                    const float* values, int n) {
    const int cw = area.char_w, ch = area.char_h;
    if (n <= 0 || cw <= 0 || ch <= 0) return std::nullopt;
    std::size_t longest = 0;
    for (auto l : labels) longest = std::max(longest, l.size());
    for (int label_rows = 1; label_rows <= 2; ++label_rows) {
        ChartPlan p;
        p.area = area;
        p.label_rows = label_rows;
        // Below the title and the highest tick's label, above the labels and the axis title; at
        // least two rows of characters between ticks.
        int avail = area.bottom - area.top + 1 - (label_rows + 3) * ch;
        if (avail < 2 * ch) return std::nullopt;
        auto scale = scale_axis(std::span<const float>(values, static_cast<std::size_t>(n)), avail / (2 * ch));
        if (!scale) return std::nullopt;
        p.scale = *scale;
        p.per_interval = avail / p.scale.intervals();
        // Further round intervals fill the units left over: above the data, or below it when it
        // has nothing above zero.
        int extra = avail / p.per_interval - p.scale.intervals();
        if (p.scale.last > 0)
            p.scale.last += extra;
        else
            p.scale.first -= extra;
        p.scale.min = static_cast<double>(p.scale.first) * p.scale.step;
        p.scale.max = static_cast<double>(p.scale.last) * p.scale.step;
        p.ticks = tick_labels(p.scale);
        int tick_w = 0;
        for (const auto& t : p.ticks) tick_w = std::max(tick_w, static_cast<int>(t.size()));
        p.bottom = area.bottom - (label_rows + 1) * ch;
        p.axis_x = area.left + (2 + tick_w) * cw;  // axis title, a blank, the tick labels
        int width = area.right - p.axis_x - 2 * cw + 1;  // a blank character on the right
        p.slot_w = width / n;
        if (p.slot_w < cw + area.gap()) return std::nullopt;
        int gap = std::max(1, p.slot_w / 3);
        p.bar_w = p.slot_w - gap;
        p.bar_off = (gap + 1) / 2;
        p.slots_left = p.axis_x + cw + (width - n * p.slot_w) / 2;
        // A label keeps the gap from its neighbours.
        if (longest <= p.per_row() * static_cast<std::size_t>(label_rows)) return p;
    }
    return std::nullopt;
}

ChartPlan ChartPlan::scaled(int unit_w, int unit_h) const {
    ChartPlan p = *this;
    // A row's lower edge is the last of its rows of small units, a column's left edge the first.
    auto row = [&](int y) { return y * unit_h + unit_h - 1; };
    p.area = ChartArea{area.left * unit_w, area.top * unit_h, area.right * unit_w + unit_w - 1, row(area.bottom),
                       area.char_w * unit_w, area.char_h * unit_h, area.label_gap * unit_w};
    p.per_interval = per_interval * unit_h;
    p.bottom = row(bottom);
    p.axis_x = axis_x * unit_w;
    p.slots_left = slots_left * unit_w;
    p.slot_w = slot_w * unit_w;
    p.bar_off = bar_off * unit_w;
    p.bar_w = bar_w * unit_w;
    return p;
}

long ChartPlan::column(float v, int sub) const {
    if (!std::isfinite(v)) return 0;
    double per_step = static_cast<double>(sub) * per_interval;
    double lowest = -static_cast<double>(sub) * zero_units(), highest = static_cast<double>(sub) * (plot_units() - zero_units());
    return std::lround(std::clamp(static_cast<double>(v) / scale.step * per_step, lowest, highest));
}

Placed ChartPlan::main_title(const chart_title& t) const {
    auto text = title_text(t);
    return {text, justified(area.left + area.char_w, area.right - area.char_w, length(text, area.char_w), t.justify),
            area.top};
}

Placed ChartPlan::tick_label(int i) const {
    const std::string& t = ticks[static_cast<std::size_t>(i)];
    return {t, axis_x - length(t, area.char_w), tick_row(i) - area.char_h + 1};
}

Placed ChartPlan::axis_title(const chart_title& t) const {
    int from = top() - area.char_h + 1;
    auto text = title_text(t).substr(0, static_cast<std::size_t>((bottom - from + 1) / area.char_h));
    return {text, area.left, justified(from, bottom, length(text, area.char_h), t.justify)};
}

int ChartPlan::centred_on_bar(int k, std::string_view t) const {
    return bar_x(k) + (bar_w - length(t, area.char_w)) / 2;
}

Placed ChartPlan::label_lower(int k, std::string_view label) const {
    auto text = label.substr(label.size() > per_row() ? label.size() - per_row() : 0);
    return {text, centred_on_bar(k, text), bottom + 1 + (label_rows - 1) * area.char_h};
}

Placed ChartPlan::label_upper(int k, std::string_view label) const {
    auto text = label.substr(0, label.size() > per_row() ? label.size() - per_row() : 0);
    return {text, centred_on_bar(k, text), bottom + 1 + (label_rows - 2) * area.char_h};
}

Placed ChartPlan::x_title(const chart_title& t, int n) const {
    auto text = title_text(t);
    return {text, justified(slots_left, span_right(n), length(text, area.char_w), t.justify),
            bottom + 1 + label_rows * area.char_h};
}

}  // namespace nimbo
