#include "weatherlog/month/report.hpp"

#include <algorithm>
#include <cmath>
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

// A figure to two places, as printf's %.2lf gives it (nan and inf as such).
std::string two_places(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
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

std::string ReportRow::value() const { return date.empty() ? figure : figure + " on " + date; }

std::string ReportRow::line() const {
    std::string out = label + ':';
    out.resize(std::max(out.size(), static_cast<std::size_t>(at)), ' ');
    if (figure.size() < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - figure.size(), ' ');
    return out + value() + '\n';
}

std::vector<ReportRow> report_rows(std::span<const weather> days) {
    if (days.empty()) return {};
    MonthFigures f = month_figures(days);
    auto date = [&](int day) {
        return day < 0 ? std::string("--/--/--") : field_text(days[static_cast<std::size_t>(day)].date);
    };
    // Whole degrees and percents from column 35; amounts in a field of seven from 33 (the
    // barometer) or 32.
    auto whole = [](const char* label, std::int16_t v, std::string on = {}) {
        return ReportRow{label, std::to_string(v), std::move(on), 35, 0};
    };
    auto amount = [](const char* label, int at, float v, std::string on = {}) {
        return ReportRow{label, two_places(v), std::move(on), at, 7};
    };
    return {
        whole("Low Temperature was", f.low_temp.value, date(f.low_temp.day)),
        whole("High Temperature was", f.high_temp.value, date(f.high_temp.day)),
        whole("The Average High Temperature was", f.avg_high),
        whole("The Average Low Temperature was", f.avg_low),
        whole("The Average Humidity was", f.avg_humidity),
        amount("Lowest Barometer Reading was", 33, f.low_bar.value, date(f.low_bar.day)),
        amount("Highest Barometer Reading was", 33, f.high_bar.value, date(f.high_bar.day)),
        amount("Most Rain Was", 32, f.most_rain.value, date(f.most_rain.day)),
        amount("Total Rain This Month", 32, f.total_rain),
        amount("Most Snowfall Was", 32, f.most_snow.value, date(f.most_snow.day)),
        amount("Total Snow Fall This Month", 32, f.total_snow),
    };
}

std::vector<std::string> report_lines(std::span<const weather> days) {
    std::vector<std::string> lines;
    for (const ReportRow& r : report_rows(days)) lines.push_back(r.line());
    return lines;
}

}  // namespace nimbo
