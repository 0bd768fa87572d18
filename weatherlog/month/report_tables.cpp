/*
 * Turns a month's report figures into CSV, JSON or aligned text, in US units or metric. One
 * ordered list of named figures feeds both CSV and JSON; the text rows start from the report's own
 * rows and, in metric, take their numbers from that list. The metric list is the US list with its
 * values recomputed from the records, so names, dates and order are set in one place. Entries are
 * matched by position throughout.
 */
#include "weatherlog/month/report_tables.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/report.hpp"
#include "weatherlog/month/units.hpp"

namespace nimbo {
namespace {

struct Figure {
    const char* name;
    std::optional<std::string> value;  // as a number is written; none where it is not one
    // Tells an extreme that no record holds from a figure that never has a date; report_json picks
    // the entry's shape by it.
    bool dated;                        // an extreme, with the date of the record holding it
    std::optional<std::string> date;
    units::Quantity quantity;
};

// The figures in US units: as the report's lines print them.
std::vector<Figure> us_figures(std::span<const weather> days) {
    // The empty check keeps the zeros of a default MonthFigures from passing for readings.
    auto whole = [&](std::int16_t v) { return days.empty() ? std::nullopt : std::optional(std::to_string(v)); };
    auto real = [&](float v) { return days.empty() || !std::isfinite(v) ? std::nullopt : std::optional(float_text(v)); };
    auto date = [&](int day) {
        // A dry month's most_rain has day -1, so it keeps its value of zero but gets no date.
        return day < 0 ? std::nullopt : std::optional(field_text(days[static_cast<std::size_t>(day)].date));
    };
    using enum units::Quantity;
    MonthFigures f = month_figures(days);
    return {
        {"low_temperature", whole(f.low_temp.value), true, date(f.low_temp.day), temperature},
        {"high_temperature", whole(f.high_temp.value), true, date(f.high_temp.day), temperature},
        {"average_high", whole(f.avg_high), false, {}, temperature},
        {"average_low", whole(f.avg_low), false, {}, temperature},
        {"average_humidity", whole(f.avg_humidity), false, {}, percent},
        {"low_barometer", real(f.low_bar.value), true, date(f.low_bar.day), pressure},
        {"high_barometer", real(f.high_bar.value), true, date(f.high_bar.day), pressure},
        {"most_rain", real(f.most_rain.value), true, date(f.most_rain.day), rain},
        {"total_rain", real(f.total_rain), false, {}, rain},
        {"most_snow", real(f.most_snow.value), true, date(f.most_snow.day), snow},
        {"total_snow", real(f.total_snow), false, {}, snow},
    };
}

// The same figures in metric, each from the stored values through the units table: the
// extremes the report finds, the means and totals exact (a total with an amount that is not a
// number is none, as in US units).
std::vector<Figure> metric_figures(std::span<const weather> days) {
    std::vector<Figure> out = us_figures(days);
    // An empty month keeps its eleven names without values; going on would make means with a zero
    // divisor.
    if (days.empty()) return out;
    MonthFigures f = month_figures(days);
    const auto n = static_cast<std::int64_t>(days.size());
    // The undivided sum, so a mean is rounded only when shown: highs of 50 and 53 give 103 over 2
    // here, while the US figure is cut to 51.
    auto sum = [&](std::int16_t weather::*field) {
        std::int64_t s = 0;
        for (const weather& d : days) s += d.*field;
        return s;
    };
    // Adds whole hundredths, so the total has none of the rounding that a running float sum picks
    // up. One amount without hundredths leaves the whole total empty.
    auto amount_total = [&](float weather::*field) -> std::optional<units::Exact> {
        std::int64_t s = 0;
        for (const weather& d : days) {
            std::optional<std::int32_t> h = units::hundredths(d.*field);
            if (!h) return std::nullopt;
            s += *h;
        }
        return units::Exact{s, 1};
    };
    auto amount = [](float v) -> std::optional<units::Exact> {
        if (std::optional<std::int32_t> h = units::hundredths(v)) return units::Exact{*h, 1};
        return std::nullopt;
    };
    // Must stay in the order of the list us_figures returns: the loop below pairs the two by
    // index, and a swapped entry would be converted as the wrong quantity.
    const std::optional<units::Exact> exact[] = {
        units::Exact{f.low_temp.value, 1}, units::Exact{f.high_temp.value, 1}, units::Exact{sum(&weather::high), n},
        units::Exact{sum(&weather::low), n}, units::Exact{sum(&weather::humidity), n}, amount(f.low_bar.value),
        amount(f.high_bar.value), amount(f.most_rain.value), amount_total(&weather::rain), amount(f.most_snow.value),
        amount_total(&weather::snow),
    };
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k].value = exact[k] ? std::optional(units::show(out[k].quantity, *exact[k], units::System::metric).text()) : std::nullopt;
    return out;
}

std::vector<Figure> figures(std::span<const weather> days, units::System system) {
    return system == units::System::us ? us_figures(days) : metric_figures(days);
}

}  // namespace

std::string report_csv(std::span<const weather> days, std::string_view line_end, units::System system) {
    const bool metric = system == units::System::metric;
    std::string out = metric ? "figure,value,date,unit" : "figure,value,date";
    out += line_end;
    for (const Figure& f : figures(days, system)) {
        out += f.name;
        // Only the date goes through csv_field, as it is text from the record; the value is a
        // formatted number or empty.
        out += ',' + f.value.value_or("") + ',' + csv_field(f.date.value_or(""));
        if (metric) out += std::string(",") + units::shown_unit(f.quantity, system).label;
        out += line_end;
    }
    return out;
}

std::string report_json(std::span<const weather> days, units::System system) {
    // Numbers as float_text writes them (the library would print a float's double digits).
    auto text = [](const std::optional<std::string>& v, bool number) {
        // A number goes out bare, as already formatted; a date is dumped by the library, which
        // adds the quotes and escapes.
        return !v ? std::string("null") : number ? *v : nlohmann::json(*v).dump();
    };
    std::string out = std::string("{\"units\": \"") + units::system_name(system) + "\",\n \"records\": " + std::to_string(days.size());
    for (const Figure& f : figures(days, system)) {
        // The comma comes first because "records" always precedes, so no entry needs to know
        // whether it is the last.
        out += std::string(",\n \"") + f.name + "\": ";
        if (f.dated)
            out += "{\"value\": " + text(f.value, true) + ", \"date\": " + text(f.date, false) + "}";
        else
            out += text(f.value, true);
    }
    return out += "}\n";
}

std::vector<ReportRow> report_rows(std::span<const weather> days, units::System system) {
    std::vector<ReportRow> rows = report_rows(days);
    if (system == units::System::us) return rows;
    // The report's labels; each figure in a field of seven from column 33, its unit after it.
    std::vector<Figure> f = figures(days, system);
    // An empty month has no rows but still eleven figures, so the bound on rows matters. Label and
    // date stay as the US row had them.
    for (std::size_t k = 0; k < rows.size() && k < f.size(); ++k) {
        const std::string unit = units::shown_unit(f[k].quantity, system).label;
        rows[k].figure = f[k].value.value_or("--") + " " + unit;
        rows[k].at = 33;
        // Seven for the number, one for the space, then the unit: a three-letter unit gives 11.
        // Padding on the left therefore lines up the numbers whatever the unit's length.
        rows[k].width = 8 + static_cast<int>(unit.size());
    }
    return rows;
}

std::string report_text(std::span<const weather> days, units::System system) {
    std::string out;
    for (const ReportRow& r : report_rows(days, system)) out += r.line();
    return out;
}

}  // namespace nimbo
