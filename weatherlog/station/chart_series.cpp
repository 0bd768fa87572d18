/*
 * Turns station records, normals or a month file's slots into the titles, labels and values of a
 * chart. Each series takes its figures from the summaries, the comparison or the slots, and an
 * absent figure becomes NaN instead of being left out. Labels and values therefore keep the same
 * length, and a value's position alone tells its month or day. Apart from a month file in US
 * units, which is charted as stored, values are first put in the form the unit system shows.
 */
#include "weatherlog/station/chart_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "weatherlog/station/departures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

// Looked up by the enum's number, so the rows must stand in ChartKind's order. The space that ends
// "Monthly Humidity " still shows in a month file's US title; the other monthly titles trim it.
constexpr ChartKindInfo kKinds[] = {
    {"Monthly High Temp", "High Temp", "Mean High Temp", [](const weather& w) { return static_cast<float>(w.high); }},
    {"Monthly Low Temp", "Low Temp", "Mean Low Temp", [](const weather& w) { return static_cast<float>(w.low); }},
    {"Monthly Humidity ", "Percent Humidity", "Mean Humidity", [](const weather& w) { return static_cast<float>(w.humidity); }},
    {"Monthly Rain Amounts", "Rain Amounts", "Total Rain", [](const weather& w) { return w.rain; }},
    {"Monthly Snow Amounts", "Snow Amounts", "Total Snow", [](const weather& w) { return w.snow; }},
};
// Also in ChartKind's order, because chart_kind casts the position found: "rain" is at 3, which is
// ChartKind::rain.
constexpr const char* kKindNames[] = {"high", "low", "humidity", "rain", "snow"};
// Zero can't mark a blank, as it is a real temperature and a real amount of rain.
constexpr float kBlank = std::numeric_limits<float>::quiet_NaN();

// What each kind charts, and to what places: a month's mean reads to the tenth.
units::Quantity quantity(ChartKind kind) {
    switch (kind) {
    case ChartKind::high:
    case ChartKind::low: return units::Quantity::temperature;
    case ChartKind::humidity: return units::Quantity::percent;
    case ChartKind::rain: return units::Quantity::rain;
    case ChartKind::snow: return units::Quantity::snow;
    }
    return units::Quantity::count;
}

// Goes through units::show before narrowing to float, so the column stands for the figure as shown
// and not for the exact fraction behind it.
float shown_value(ChartKind kind, const std::optional<units::Exact>& v, units::System system, int least_places) {
    return v ? static_cast<float>(units::show(quantity(kind), *v, system, least_places).value()) : kBlank;
}

// The title with the unit after it in metric: "Mean High Temp 2026 (C)"; as it always was in US.
std::string titled(std::string title, ChartKind kind, units::System system) {
    const char* label = units::shown_unit(quantity(kind), system).label;
    // Humidity is a percentage in both systems, so its title needs no unit.
    if (system == units::System::metric && kind != ChartKind::humidity) title += std::string(" (") + label + ")";
    return title;
}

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

// False for a series without columns too, and an infinite value doesn't count as a number.
bool ChartSeries::any() const {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

ChartSeries year_series(const Station& s, int year, ChartKind kind, units::System system) {
    const ChartKindInfo& info = chart_kind_info(kind);
    ChartSeries c{titled(std::string(info.year_title) + " " + period_text(year), kind, system), info.value_title, "Month", {}, {}};
    YearSummary y = year_summary(s, year, system);
    for (const YearSummary::Month& m : y.months) {
        c.labels.push_back(month_name(m.month, 3));
        const Summary& f = m.summary;
        switch (kind) {
        case ChartKind::high: c.values.push_back(shown_value(kind, f.mean_high, system, 1)); break;
        case ChartKind::low: c.values.push_back(shown_value(kind, f.mean_low, system, 1)); break;
        case ChartKind::humidity: c.values.push_back(shown_value(kind, f.mean_humidity, system, 1)); break;
        case ChartKind::rain: c.values.push_back(shown_value(kind, f.rain, system, 0)); break;
        case ChartKind::snow: c.values.push_back(shown_value(kind, f.snow, system, 0)); break;
        }
    }
    return c;
}

ChartSeries departure_series(const Station& s, int year, const Normals& n, units::System system) {
    std::string title = "Departure From Normal " + period_text(year);
    if (system == units::System::metric) title += std::string(" (") + units::shown_unit(units::Quantity::temperature, system).label + ")";
    ChartSeries c{title, "Mean Temp Departure", "Month", {}, {}};
    const YearComparison compared = compare_year(year_summary(s, year, system), n);
    // The mean is taken by its position in climate_fields(), so reordering that table would chart
    // another figure here.
    const ClimateField& mean = climate_fields()[2];
    for (const Comparison& m : compared.months) {
        std::optional<units::Shown> d = departure(m, mean);
        // A month lacking either its mean or its normal still gets its column, which keeps the
        // values in step with the twelve labels added below.
        c.values.push_back(d ? static_cast<float>(d->value()) : kBlank);
    }
    for (int m = 1; m <= 12; ++m) c.labels.push_back(month_name(m, 3));
    return c;
}

ChartSeries month_series(const Station& s, int year, int month, ChartKind kind, units::System system) {
    const ChartKindInfo& info = chart_kind_info(kind);
    ChartSeries c{titled(trimmed(info.month_title) + " " + period_text(year, month), kind, system), info.value_title,
                  "Day of Month", {}, {}};
    MonthSummary m = month_summary(s, year, month, system);
    for (const DayRow& d : m.days) {
        c.labels.push_back(std::to_string(d.date.day));
        // A day that isn't kept gives nothing, whatever numbers its row holds.
        auto of = [&](auto v) { return d.kept ? std::optional(units::Exact{v, 1}) : std::nullopt; };
        // Rain and snow can be absent on a kept day as well, so they need both tests; such a day
        // is blank for rain yet still has its high and low.
        auto amount = [&](std::optional<std::int32_t> v) { return d.kept && v ? std::optional(units::Exact{*v, 1}) : std::nullopt; };
        switch (kind) {
        case ChartKind::high: c.values.push_back(shown_value(kind, of(d.high), system, 0)); break;
        case ChartKind::low: c.values.push_back(shown_value(kind, of(d.low), system, 0)); break;
        case ChartKind::humidity: c.values.push_back(shown_value(kind, of(d.humidity), system, 0)); break;
        case ChartKind::rain: c.values.push_back(shown_value(kind, amount(d.rain), system, 0)); break;
        case ChartKind::snow: c.values.push_back(shown_value(kind, amount(d.snow), system, 0)); break;
        }
    }
    return c;
}

ChartSeries file_series(const weather (&slots)[kSlots], ChartKind kind, units::System system) {
    const ChartKindInfo& info = chart_kind_info(kind);
    const bool us = system == units::System::us;
    ChartSeries c{us ? std::string(info.month_title) : titled(trimmed(info.month_title), kind, system), info.value_title,
                  "Day of Month", {}, {}};
    for (int k = 0; k < 31; ++k) {
        c.labels.push_back(std::to_string(k + 1));
        float v = info.field(slots[k]);
        // US values go in exactly as the slot holds them, with no blanks made and no rounding to
        // shown places.
        if (us) {
            c.values.push_back(v);
            continue;
        }
        // The amounts as the hundredths they were typed as; the temperatures and humidity are whole.
        std::optional<units::Exact> stored;
        if (kind == ChartKind::rain || kind == ChartKind::snow) {
            // Where no hundredths come back, stored stays empty and the column turns into a blank.
            if (std::optional<std::int32_t> h = units::hundredths(v)) stored = units::Exact{*h, 1};
        } else {
            stored = units::Exact{static_cast<std::int64_t>(v), 1};
        }
        c.values.push_back(shown_value(kind, stored, system, 0));
    }
    return c;
}

}  // namespace nimbo::station
