#include <cstdio>
#include <nlohmann/json.hpp>

#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/normals_format.hpp"

namespace nimbo::station {

namespace {
using Json = nlohmann::ordered_json;
Json number(const std::optional<std::int64_t>& v, int places) { return v ? fixed_json(*v, places) : Json(nullptr); }
}  // namespace

std::string normals_json(const Normals& n) {
    const std::vector<const SummaryField*> counts = day_count_fields();
    Json months = Json::array();
    for (const MonthNormal& m : n.months) {
        char key[4];
        std::snprintf(key, sizeof key, "%02d", m.month % 100);
        Json one = {{"month", key}, {"years", m.years}};
        for (const ClimateField& f : climate_fields()) one[f.key] = number(m.figures.*f.figure, f.places);
        for (std::size_t k = 0; k < counts.size(); ++k) one[counts[k]->key] = number(m.counts[k], 1);
        months.push_back(std::move(one));
    }
    Json days = Json::array();
    for (const DayNormal& d : n.days)
        days.push_back({{"date", month_day_text(d.date)}, {"high", number(d.high, 1)}, {"low", number(d.low, 1)}, {"rain", number(d.rain, 2)}});
    const std::optional<NormalsPeriod>& p = n.choice.period;
    Json j = {{"period", p ? Json(normals_period_text(*p)) : Json(nullptr)}, {"months", std::move(months)}, {"days", std::move(days)}};
    return j.dump(2) + "\n";
}

}  // namespace nimbo::station
