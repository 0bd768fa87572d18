/*
 * Turns the figures from month_figures into CSV or JSON. Both writers walk the one list that
 * figures builds, so names, order and the choice of what is left out are the same in each. Values
 * are already text in that list, and a missing one becomes an empty cell or null only when
 * written.
 */
#include "weatherlog/month/report_tables.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/report.hpp"

namespace nimbo {
namespace {

struct Figure {
    const char* name;
    std::optional<std::string> value;  // as a number is written; none where it is not one
    bool dated;                        // an extreme, with the date of the record holding it
    std::optional<std::string> date;
};

std::vector<Figure> figures(std::span<const weather> days) {
    // An empty month has zeros in its figures, which would pass for readings, so the span is
    // checked rather than the value.
    auto whole = [&](std::int16_t v) { return days.empty() ? std::nullopt : std::optional(std::to_string(v)); };
    // Infinities are dropped along with NaN, since JSON has no number for either.
    auto real = [&](float v) { return days.empty() || !std::isfinite(v) ? std::nullopt : std::optional(float_text(v)); };
    // Independent of the value: a dry month's most_rain has the value 0 but no date, and an
    // infinite barometer extreme has a date but no value.
    auto date = [&](int day) {
        return day < 0 ? std::nullopt : std::optional(field_text(days[static_cast<std::size_t>(day)].date));
    };
    MonthFigures f = month_figures(days);
    return {
        {"low_temperature", whole(f.low_temp.value), true, date(f.low_temp.day)},
        {"high_temperature", whole(f.high_temp.value), true, date(f.high_temp.day)},
        {"average_high", whole(f.avg_high), false, {}},
        {"average_low", whole(f.avg_low), false, {}},
        {"average_humidity", whole(f.avg_humidity), false, {}},
        {"low_barometer", real(f.low_bar.value), true, date(f.low_bar.day)},
        {"high_barometer", real(f.high_bar.value), true, date(f.high_bar.day)},
        {"most_rain", real(f.most_rain.value), true, date(f.most_rain.day)},
        {"total_rain", real(f.total_rain), false, {}},
        {"most_snow", real(f.most_snow.value), true, date(f.most_snow.day)},
        {"total_snow", real(f.total_snow), false, {}},
    };
}

}  // namespace

std::string report_csv(std::span<const weather> days, std::string_view line_end) {
    std::string out = "figure,value,date";
    out += line_end;
    for (const Figure& f : figures(days)) {
        out += f.name;
        // Only the date goes through csv_field, as it is text from a record; names and numbers
        // here hold no comma or quote.
        out += ',' + f.value.value_or("") + ',' + csv_field(f.date.value_or(""));
        out += line_end;
    }
    return out;
}

std::string report_json(std::span<const weather> days) {
    // Numbers as float_text writes them (the library would print a float's double digits).
    auto text = [](const std::optional<std::string>& v, bool number) {
        // A number goes in bare, while a date is dumped by the library to get its quotes and
        // escapes.
        return !v ? std::string("null") : number ? *v : nlohmann::json(*v).dump();
    };
    std::string out = "{\"records\": " + std::to_string(days.size());
    for (const Figure& f : figures(days)) {
        // The comma comes before each figure, which works because "records" is always written
        // first and leaves no trailing comma.
        out += std::string(",\n \"") + f.name + "\": ";
        if (f.dated)
            out += "{\"value\": " + text(f.value, true) + ", \"date\": " + text(f.date, false) + "}";
        else
            out += text(f.value, true);
    }
    return out += "}\n";
}

}  // namespace nimbo
