// Scaling a chart's value axis: round tick values (1, 2 or 5 times a power of ten) that cover the
// data and zero, and the texts of the tick labels.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nimbo {

struct AxisScale {
    double min = 0, max = 0, step = 0;
    std::int64_t first = 0, last = 0;  // min and max as multiples of step
    int intervals() const { return static_cast<int>(last - first); }
    double tick(int i) const { return static_cast<double>(first + i) * step; }  // i = 0..intervals()
};

// The scale for the finite values, with at most max_intervals steps between the lowest and the
// highest tick (max_intervals below 1 counts as 1). Nothing when no value is finite.
std::optional<AxisScale> scale_axis(std::span<const float> values, int max_intervals);

// Texts of the ticks from the lowest to the highest, all in one style: fixed decimals enough for
// the step, or four significant digits with an exponent when that would be too long.
std::vector<std::string> tick_labels(const AxisScale& scale);

}  // namespace nimbo
