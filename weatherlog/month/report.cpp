/*
 * Works out the month's figures from a span of records and prints them as fixed-width text.
 * month_figures runs one small helper over the span for each figure, and report_lines turns the
 * result into lines. An extreme carries the index of its record, not the date, so its day has
 * meaning only with the same span it was computed from. Nothing is kept between calls.
 */
#include "weatherlog/month/report.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "weatherlog/month/month_view.hpp"

namespace nimbo {
namespace {

// The earliest record whose value is strictly beyond every earlier one. A value that is not a
// number never takes the place of one, so a single bad reading cannot hide the month's extreme.
template <class T, class Field, class Beyond>
Extreme<T> extreme(std::span<const weather> days, Field field, Beyond beyond) {
    // best.day of -1 means nothing taken yet, so the first usable value is accepted without a
    // comparison. With less and the readings NaN, 29.9, 30.1, 29.9 the result is 29.9 at index 1:
    // the NaN is skipped and the equal last reading is not strictly lower.
    Extreme<T> best;
    for (std::size_t i = 0; i < days.size(); ++i) {
        T v = days[i].*field;
        if constexpr (std::is_floating_point_v<T>)
            if (std::isnan(v)) continue;
        if (best.day < 0 || beyond(v, best.value)) best = {v, static_cast<int>(i)};
    }
    // Without this, a month with no usable reading would show the default 0 as if it had been
    // measured.
    if constexpr (std::is_floating_point_v<T>)
        if (best.day < 0) best.value = std::numeric_limits<T>::quiet_NaN();
    return best;
}

// The day of most rain or snow: only an amount above zero is an extreme; a dry month has none.
Extreme<float> most(std::span<const weather> days, float weather::*field) {
    // The search starts from the default value 0, which sets the "above zero" rule; a NaN compares
    // false and is passed over too.
    Extreme<float> best;
    for (std::size_t i = 0; i < days.size(); ++i)
        if (days[i].*field > best.value) best = {days[i].*field, static_cast<int>(i)};
    return best;
}

// Whole-number average with the fraction dropped toward zero; the sum cannot overflow.
std::int16_t average(std::span<const weather> days, std::int16_t weather::*field) {
    // days must not be empty, as its size is the divisor; month_figures returns before calling
    // this for an empty month. Values of -3 and -4 sum to -7 and give -3, not -4.
    std::int64_t sum = 0;
    for (const weather& d : days) sum += d.*field;
    return static_cast<std::int16_t>(sum / static_cast<std::int64_t>(days.size()));
}

// A 32-bit float sum, each addition rounded to float before the next.
float total(std::span<const weather> days, float weather::*field) {
    // A NaN amount is not skipped here as it is in most: it carries through to the total.
    float sum = 0.0f;
    for (const weather& d : days) sum = static_cast<float>(sum + d.*field);
    return sum;
}

[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...) {
    // The first vsnprintf only measures the text and uses up its argument list, so it gets a copy
    // and args stays fresh for the second.
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // One byte more than the text, for the terminating zero vsnprintf writes; pop_back drops it
    // again.
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    va_end(args);
    out.pop_back();
    return out;
}

}  // namespace

MonthFigures month_figures(std::span<const weather> days) {
    MonthFigures f;
    // An empty month keeps the defaults, zeros with day -1, and never reaches the division in
    // average.
    if (days.empty()) return f;
    auto less = [](auto a, auto b) { return a < b; };
    auto greater = [](auto a, auto b) { return a > b; };
    f.low_temp = extreme<std::int16_t>(days, &weather::low, less);
    f.high_temp = extreme<std::int16_t>(days, &weather::high, greater);
    f.avg_high = average(days, &weather::high);
    f.avg_low = average(days, &weather::low);
    f.avg_humidity = average(days, &weather::humidity);
    f.low_bar = extreme<float>(days, &weather::bar, less);
    f.high_bar = extreme<float>(days, &weather::bar, greater);
    f.most_rain = most(days, &weather::rain);
    f.most_snow = most(days, &weather::snow);
    f.total_rain = total(days, &weather::rain);
    f.total_snow = total(days, &weather::snow);
    return f;
}

std::vector<std::string> report_lines(std::span<const weather> days) {
    if (days.empty()) return {};
    MonthFigures f = month_figures(days);
    // Day -1 must be caught before it is used as an index. A dry month therefore prints 0.00 on
    // --/--/--.
    auto date = [&](int day) {
        return day < 0 ? std::string("--/--/--") : field_text(days[static_cast<std::size_t>(day)].date);
    };
    auto wide = [](float v) { return static_cast<double>(v); };
    return {
        format("Low Temperature was:               %d on %s\n", f.low_temp.value, date(f.low_temp.day).c_str()),
        format("High Temperature was:              %d on %s\n", f.high_temp.value, date(f.high_temp.day).c_str()),
        format("The Average High Temperature was:  %d\n", f.avg_high),
        format("The Average Low Temperature was:   %d\n", f.avg_low),
        format("The Average Humidity was:          %d\n", f.avg_humidity),
        format("Lowest Barometer Reading was:    %7.2lf on %s\n", wide(f.low_bar.value), date(f.low_bar.day).c_str()),
        format("Highest Barometer Reading was:   %7.2lf on %s\n", wide(f.high_bar.value), date(f.high_bar.day).c_str()),
        format("Most Rain Was:                  %7.2lf on %s\n", wide(f.most_rain.value), date(f.most_rain.day).c_str()),
        format("Total Rain This Month:          %7.2lf\n", wide(f.total_rain)),
        format("Most Snowfall Was:              %7.2lf on %s\n", wide(f.most_snow.value), date(f.most_snow.day).c_str()),
        format("Total Snow Fall This Month:     %7.2lf\n", wide(f.total_snow)),
    };
}

}  // namespace nimbo
