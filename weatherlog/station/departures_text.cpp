/*
 * Lays out figures, their normals and the departures as text tables and as JSON members. Both
 * forms take the departure from the same calculation in shown units, so they agree with each
 * other. An absent figure keeps its place, as an empty cell in a table or as null in JSON. Without
 * a period the text functions return nothing at all, while the JSON still gets its three keys.
 */
#include <cctype>
#include <nlohmann/json.hpp>

#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

// Each figure's name in the table, in climate_fields() order; the unit follows where it has one.
constexpr const char* kNames[] = {"Mean high", "Mean low", "Mean", "Heating degree days", "Cooling degree days", "Rain", "Snow"};

std::string text_of(const std::optional<units::Exact>& v, const ClimateField& f, units::System system) {
    return v ? shown(f, *v, system).text() : "";
}
// The plus is added only above zero: 15 steps at one place read "+1.5", while a departure of zero
// gets no sign.
std::string signed_text(const std::optional<units::Shown>& v) {
    return !v ? "" : (v->steps > 0 ? "+" : "") + v->text();
}
// "(F)", "(IN)" with upper set.
std::string unit_head(units::Quantity q, units::System system, bool upper) {
    std::string label = units::shown_unit(q, system).label;
    if (upper)
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "(" + label + ")";
}

// Reads the period without a test, so callers must first have returned when there is none.
std::string period_words(const Comparison& c) { return "NORMALS " + normals_period_text(*c.period); }

}  // namespace

std::string departures_text(const Comparison& c, const char* value_head, const std::string& name) {
    if (!c.period) return "";
    // With too few years the normals hold no figures, and the table would have empty NORM and DEP
    // columns. A year's count is the fewest among its months, which is why the message then speaks
    // of "a month".
    if (c.years < kLeastYears) {
        return "\nNo normal " + normals_period_text(*c.period) + " for " + (name.empty() ? "the year: a month" : name + ": it") +
               " counts in " + std::to_string(c.years) + " years of " + std::to_string(kLeastYears) + " needed.\n";
    }
    std::string out = "\nDEPARTURE FROM NORMAL (" + period_words(c) + ", " + std::to_string(c.years) + " YEARS)\n";
    out += line("%-22s %9s %9s %9s", "", value_head, "NORM", "DEP");
    std::size_t k = 0;
    for (const ClimateField& f : climate_fields()) {
        // The names advance in step with climate_fields(), so both lists need the same order and
        // length.
        std::string title = kNames[k++];
        if (f.quantity != units::Quantity::degree_days) title += " " + unit_head(f.quantity, c.system, false);
        out += line("%-22s %9s %9s %9s", title.c_str(), text_of(c.value.*f.figure, f, c.system).c_str(),
                    text_of(c.normal.*f.figure, f, c.system).c_str(), signed_text(departure(c, f)).c_str());
    }
    return out;
}

std::string month_departures_text(const YearComparison& c) {
    if (!c.year.period) return "";
    // Positions 2 and 5 of climate_fields() are the mean and the rain.
    const ClimateField& mean = climate_fields()[2];
    const ClimateField& rain = climate_fields()[5];
    const units::System system = c.year.system;
    std::string out = "\nDEPARTURE FROM NORMAL BY MONTH (" + period_words(c.year) + ")\n";
    const std::string degrees = unit_head(mean.quantity, system, true), amount = unit_head(rain.quantity, system, true);
    out += line("%-3s %6s %6s %6s %7s %7s %7s %4s", "", "MEAN", "NORM", "DEP", "RAIN", "NORM", "DEP", "");
    out += line("%-3s %6s %6s %6s %7s %7s %7s %4s", "MO", degrees.c_str(), degrees.c_str(), degrees.c_str(), amount.c_str(),
                amount.c_str(), amount.c_str(), "YRS");
    out += kRule + "\n";
    for (std::size_t m = 0; m < 12; ++m) {
        const Comparison& mc = c.months[m];
        // A month short of years still gets its row: NORM and DEP stay empty and the YRS column
        // shows how many years it has.
        out += line("%-3s %6s %6s %6s %7s %7s %7s %4d", month_name(static_cast<int>(m) + 1, 3, true).c_str(),
                    text_of(mc.value.mean, mean, system).c_str(), text_of(mc.normal.mean, mean, system).c_str(),
                    signed_text(departure(mc, mean)).c_str(), text_of(mc.value.rain, rain, system).c_str(),
                    text_of(mc.normal.rain, rain, system).c_str(), signed_text(departure(mc, rain)).c_str(), mc.years);
    }
    return out;
}

void add_departures(nlohmann::ordered_json& j, const Comparison& c) {
    using Json = nlohmann::ordered_json;
    Json normal = Json::object(), dep = Json::object();
    for (const ClimateField& f : climate_fields()) {
        const std::optional<units::Exact>& n = c.normal.*f.figure;
        const std::optional<units::Shown> d = departure(c, f);
        // The normal is converted only when there is one, and is written as shown: 523 steps at
        // one place become 52.3.
        normal[f.key] = n ? [&] { units::Shown v = shown(f, *n, c.system); return fixed_json(v.steps, v.places); }() : Json(nullptr);
        dep[f.key] = d ? fixed_json(d->steps, d->places) : Json(nullptr);
    }
    j["normal"] = std::move(normal);
    j["departure"] = std::move(dep);
    j["normal_period"] = c.period ? Json(normals_period_text(*c.period)) : Json(nullptr);
}

}  // namespace nimbo::station
