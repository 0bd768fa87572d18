/*
 * Builds the normals as one JSON object in memory, the months' array and then the days', and turns
 * it into indented text at the end. The ordered object type keeps keys as they are inserted, so a
 * month's keys follow climate_fields and then the day counts.
 */
#include <cstdio>
#include <nlohmann/json.hpp>

#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/normals_format.hpp"

namespace nimbo::station {

namespace {
using Json = nlohmann::ordered_json;
// Nothing becomes null, so the key stays in its entry and a missing normal can be told from a
// zero.
Json number(const std::optional<units::Shown>& v) { return v ? fixed_json(v->steps, v->places) : Json(nullptr); }
}  // namespace

std::string normals_json(const Normals& n) {
    Json months = Json::array();
    for (const MonthNormal& m : n.months) {
        char key[4];
        // The remainder bounds the text to three characters, which with the terminator fit key
        // whatever month holds.
        std::snprintf(key, sizeof key, "%02d", m.month % 100);
        Json one = {{"month", key}, {"years", m.years}};
        for (const ClimateField& f : climate_fields()) one[f.key] = number(normal_shown(m, f, n.system));
        each_day_count(m, n.system, [&](const units::CountRule& rule, const std::optional<units::Shown>& v) { one[rule.key] = number(v); });
        months.push_back(std::move(one));
    }
    Json days = Json::array();
    for (const DayNormal& d : n.days)
        days.push_back({{"date", month_day_text(d.date)},
                        {"high", number(day_shown(d.high, units::Quantity::temperature, n.system))},
                        {"low", number(day_shown(d.low, units::Quantity::temperature, n.system))},
                        {"rain", number(day_shown(d.rain, units::Quantity::rain, n.system))}});
    const std::optional<NormalsPeriod>& p = n.choice.period;
    Json j = {{"units", units::system_name(n.system)},
              {"period", p ? Json(normals_period_text(*p)) : Json(nullptr)},
              {"months", std::move(months)},
              {"days", std::move(days)}};
    return j.dump(2) + "\n";
}

}  // namespace nimbo::station
