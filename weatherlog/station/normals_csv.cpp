/*
 * Writes the normals as one table whose header, month rows and day rows share a single set of
 * columns. The header and the month rows walk climate_fields and each_day_count in the same order,
 * which keeps the figures under their keys; the day rows place their commas by hand to match.
 */
#include <cstdio>

#include "weatherlog/station/normals_format.hpp"

namespace nimbo::station {

namespace {
std::string field(const std::optional<units::Shown>& v) { return v ? v->text() : ""; }
}  // namespace

std::string normals_csv(const Normals& n, std::string_view line_end) {
    const std::string end(line_end);
    std::string out = "period,years";
    for (const ClimateField& f : climate_fields()) out += std::string(",") + f.key;
    std::size_t counts = 0;
    // January serves only to reach the rules: each_day_count calls back for every threshold, even
    // where the month has no figure.
    each_day_count(n.months[0], n.system, [&](const units::CountRule& rule, const auto&) {
        out += std::string(",") + rule.key;
        ++counts;
    });
    out += end;
    for (const MonthNormal& m : n.months) {
        char key[4];
        std::snprintf(key, sizeof key, "%02d", m.month % 100);
        out += std::string(key) + "," + std::to_string(m.years);
        for (const ClimateField& f : climate_fields()) out += "," + field(normal_shown(m, f, n.system));
        each_day_count(m, n.system, [&](const units::CountRule&, const std::optional<units::Shown>& v) { out += "," + field(v); });
        out += end;
    }
    // A day's row: its high and low under mean_high and mean_low, its rain under rain.
    const std::string after_rain(1 + counts, ',');  // snow and the counts
    using units::Quantity;
    // The comma runs follow the order of climate_fields: two leave years empty, four pass over
    // mean, hdd and cdd to reach rain.
    for (const DayNormal& d : n.days)
        out += month_day_text(d.date) + ",," + field(day_shown(d.high, Quantity::temperature, n.system)) + "," +
               field(day_shown(d.low, Quantity::temperature, n.system)) + ",,,," + field(day_shown(d.rain, Quantity::rain, n.system)) +
               after_rain + end;
    return out;
}

}  // namespace nimbo::station
