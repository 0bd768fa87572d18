#include "platform/chart/axis_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nimbo {

std::optional<AxisScale> scale_axis(std::span<const float> values, int max_intervals) {
    // One interval cannot span both signs with zero on a tick, so two is the least.
    max_intervals = std::max(max_intervals, 2);
    bool any = false;
    double lo = 0, hi = 0;  // the axis always shows zero
    for (float v : values) {
        if (!std::isfinite(v)) continue;
        any = true;
        lo = std::min(lo, static_cast<double>(v));
        hi = std::max(hi, static_cast<double>(v));
    }
    if (!any) return std::nullopt;
    if (lo == hi) hi = 1;  // every value is zero
    double raw = (hi - lo) / max_intervals;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // Ends on or before the third decade: a step of at least hi - lo needs at most two intervals.
    for (;;) {
        for (double mantissa : {1.0, 2.0, 5.0}) {
            double step = mantissa * decade;
            if (step < raw * (1 - 1e-9)) continue;
            // A value typed as a tick (0.05) is a float a little off it: that adds no interval.
            constexpr double kSlack = 1e-4;
            auto first = static_cast<std::int64_t>(std::floor(lo / step + kSlack));
            auto last = static_cast<std::int64_t>(std::ceil(hi / step - kSlack));
            if (last - first <= max_intervals)
                return AxisScale{static_cast<double>(first) * step, static_cast<double>(last) * step, step, first, last};
        }
        decade *= 10;
    }
}

namespace {
std::string format_number(const char* format, int decimals, double value) {
    int n = std::snprintf(nullptr, 0, format, decimals, value);
    std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, decimals, value);
    out.pop_back();
    return out;
}
}  // namespace

std::vector<std::string> tick_labels(const AxisScale& scale) {
    constexpr std::size_t kMaxFixed = 8;
    int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(scale.step) + 1e-9)));
    std::vector<std::string> labels;
    bool too_long = false;
    for (int i = 0; i <= scale.intervals(); ++i) {
        labels.push_back(format_number("%.*f", decimals, scale.tick(i)));
        too_long = too_long || labels.back().size() > kMaxFixed;
    }
    if (too_long)
        for (int i = 0; i <= scale.intervals(); ++i) labels[static_cast<std::size_t>(i)] = format_number("%.*g", 4, scale.tick(i));
    return labels;
}

}  // namespace nimbo
