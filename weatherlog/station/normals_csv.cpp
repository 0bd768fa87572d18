#include <cstdio>

#include "weatherlog/station/normals_format.hpp"

namespace nimbo::station {

namespace {
std::string field(const std::optional<std::int64_t>& v, int places) { return v ? fixed_text(*v, places) : ""; }
}  // namespace

std::string normals_csv(const Normals& n, std::string_view line_end) {
    const std::vector<const SummaryField*> counts = day_count_fields();
    const std::string end(line_end);
    std::string out = "period,years";
    for (const ClimateField& f : climate_fields()) out += std::string(",") + f.key;
    for (const SummaryField* f : counts) out += std::string(",") + f->key;
    out += end;
    for (const MonthNormal& m : n.months) {
        char key[4];
        std::snprintf(key, sizeof key, "%02d", m.month % 100);
        out += std::string(key) + "," + std::to_string(m.years);
        for (const ClimateField& f : climate_fields()) out += "," + field(m.figures.*f.figure, f.places);
        for (const std::optional<std::int64_t>& c : m.counts) out += "," + field(c, 1);
        out += end;
    }
    // A day's row: its high and low under mean_high and mean_low, its rain under rain.
    const std::string after_rain(1 + counts.size(), ',');  // snow and the counts
    for (const DayNormal& d : n.days)
        out += month_day_text(d.date) + ",," + field(d.high, 1) + "," + field(d.low, 1) + ",,,," + field(d.rain, 2) + after_rain + end;
    return out;
}

}  // namespace nimbo::station
