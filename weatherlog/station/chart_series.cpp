#include "weatherlog/station/chart_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "weatherlog/station/departures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

constexpr ChartKindInfo kKinds[] = {
    {"Monthly High Temp", "High Temp", "Mean High Temp", [](const weather& w) { return static_cast<float>(w.high); }},
    {"Monthly Low Temp", "Low Temp", "Mean Low Temp", [](const weather& w) { return static_cast<float>(w.low); }},
    {"Monthly Humidity ", "Percent Humidity", "Mean Humidity", [](const weather& w) { return static_cast<float>(w.humidity); }},
    {"Monthly Rain Amounts", "Rain Amounts", "Total Rain", [](const weather& w) { return w.rain; }},
    {"Monthly Snow Amounts", "Snow Amounts", "Total Snow", [](const weather& w) { return w.snow; }},
};
constexpr const char* kKindNames[] = {"high", "low", "humidity", "rain", "snow"};
constexpr float kBlank = std::numeric_limits<float>::quiet_NaN();

float tenths(std::optional<std::int64_t> v) { return v ? static_cast<float>(static_cast<double>(*v) / 10.0) : kBlank; }
float hundredths_of(std::optional<std::int64_t> v) { return v ? static_cast<float>(static_cast<double>(*v) / 100.0) : kBlank; }

std::string trimmed(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

std::optional<ChartKind> chart_kind(std::string_view name) {
    for (std::size_t k = 0; k < std::size(kKindNames); ++k)
        if (name == kKindNames[k]) return static_cast<ChartKind>(k);
    return std::nullopt;
}

const ChartKindInfo& chart_kind_info(ChartKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

bool ChartSeries::any() const {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

ChartSeries year_series(const Station& s, int year, ChartKind kind) {
    const ChartKindInfo& info = chart_kind_info(kind);
    ChartSeries c{std::string(info.year_title) + " " + period_text(year), info.value_title, "Month", {}, {}};
    YearSummary y = year_summary(s, year);
    for (const YearSummary::Month& m : y.months) {
        c.labels.push_back(month_name(m.month, 3));
        const Summary& f = m.summary;
        switch (kind) {
        case ChartKind::high: c.values.push_back(tenths(f.mean_high)); break;
        case ChartKind::low: c.values.push_back(tenths(f.mean_low)); break;
        case ChartKind::humidity: c.values.push_back(tenths(f.mean_humidity)); break;
        case ChartKind::rain: c.values.push_back(hundredths_of(f.rain)); break;
        case ChartKind::snow: c.values.push_back(hundredths_of(f.snow)); break;
        }
    }
    return c;
}

ChartSeries departure_series(const Station& s, int year, const Normals& n) {
    ChartSeries c{"Departure From Normal " + period_text(year), "Mean Temp Departure", "Month", {}, {}};
    const YearComparison compared = compare_year(year_summary(s, year), n);
    for (const Comparison& m : compared.months) c.values.push_back(tenths(m.departure.mean));
    for (int m = 1; m <= 12; ++m) c.labels.push_back(month_name(m, 3));
    return c;
}

ChartSeries month_series(const Station& s, int year, int month, ChartKind kind) {
    const ChartKindInfo& info = chart_kind_info(kind);
    ChartSeries c{trimmed(info.month_title) + " " + period_text(year, month), info.value_title, "Day of Month", {}, {}};
    MonthSummary m = month_summary(s, year, month);
    for (const DayRow& d : m.days) {
        c.labels.push_back(std::to_string(d.date.day));
        if (!d.kept) {
            c.values.push_back(kBlank);
            continue;
        }
        auto amount = [](std::optional<std::int32_t> v) { return v ? hundredths_of(*v) : kBlank; };
        switch (kind) {
        case ChartKind::high: c.values.push_back(d.high); break;
        case ChartKind::low: c.values.push_back(d.low); break;
        case ChartKind::humidity: c.values.push_back(d.humidity); break;
        case ChartKind::rain: c.values.push_back(amount(d.rain)); break;
        case ChartKind::snow: c.values.push_back(amount(d.snow)); break;
        }
    }
    return c;
}

ChartSeries file_series(const weather (&slots)[kSlots], ChartKind kind) {
    const ChartKindInfo& info = chart_kind_info(kind);
    ChartSeries c{info.month_title, info.value_title, "Day of Month", {}, {}};
    for (int k = 0; k < 31; ++k) {
        c.labels.push_back(std::to_string(k + 1));
        c.values.push_back(info.field(slots[k]));
    }
    return c;
}

}  // namespace nimbo::station
