#include <nlohmann/json.hpp>

#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

constexpr const char* kNames[] = {"Mean high (F)",       "Mean low (F)", "Mean (F)", "Heating degree days",
                                  "Cooling degree days", "Rain (in)",    "Snow (in)"};

std::string period_words(const Comparison& c) { return "NORMALS " + normals_period_text(*c.period); }

}  // namespace

std::string departures_text(const Summary& s, const Comparison& c, const char* value_head, const std::string& name) {
    if (!c.period) return "";
    if (c.years < kLeastYears) {
        return "\nNo normal " + normals_period_text(*c.period) + " for " + (name.empty() ? "the year: a month" : name + ": it") +
               " counts in " + std::to_string(c.years) + " years of " + std::to_string(kLeastYears) + " needed.\n";
    }
    std::string out = "\nDEPARTURE FROM NORMAL (" + period_words(c) + ", " + std::to_string(c.years) + " YEARS)\n";
    out += line("%-22s %9s %9s %9s", "", value_head, "NORM", "DEP");
    std::size_t k = 0;
    for (const ClimateField& f : climate_fields())
        out += line("%-22s %9s %9s %9s", kNames[k++], opt_fixed(s.*f.summary, f.places).c_str(),
                    opt_fixed(c.normal.*f.figure, f.places).c_str(), signed_fixed(c.departure.*f.figure, f.places).c_str());
    return out;
}

std::string month_departures_text(const YearSummary& y, const YearComparison& c) {
    if (!c.year.period) return "";
    std::string out = "\nDEPARTURE FROM NORMAL BY MONTH (" + period_words(c.year) + ")\n";
    out += line("%-3s %6s %6s %6s %7s %7s %7s %4s", "", "MEAN", "NORM", "DEP", "RAIN", "NORM", "DEP", "");
    out += line("%-3s %6s %6s %6s %7s %7s %7s %4s", "MO", "(F)", "(F)", "(F)", "(IN)", "(IN)", "(IN)", "YRS");
    out += kRule + "\n";
    for (const YearSummary::Month& m : y.months) {
        const Comparison& mc = c.months[static_cast<std::size_t>(m.month - 1)];
        out += line("%-3s %6s %6s %6s %7s %7s %7s %4d", month_name(m.month, 3, true).c_str(), opt_fixed(m.summary.mean, 1).c_str(),
                    opt_fixed(mc.normal.mean, 1).c_str(), signed_fixed(mc.departure.mean, 1).c_str(),
                    opt_fixed(m.summary.rain, 2).c_str(), opt_fixed(mc.normal.rain, 2).c_str(),
                    signed_fixed(mc.departure.rain, 2).c_str(), mc.years);
    }
    return out;
}

void add_departures(nlohmann::ordered_json& j, const Comparison& c) {
    using Json = nlohmann::ordered_json;
    Json normal = Json::object(), departure = Json::object();
    for (const ClimateField& f : climate_fields()) {
        auto number = [&](const std::optional<std::int64_t>& v) { return v ? fixed_json(*v, f.places) : Json(nullptr); };
        normal[f.key] = number(c.normal.*f.figure);
        departure[f.key] = number(c.departure.*f.figure);
    }
    j["normal"] = std::move(normal);
    j["departure"] = std::move(departure);
    j["normal_period"] = c.period ? Json(normals_period_text(*c.period)) : Json(nullptr);
}

}  // namespace nimbo::station
