#include <cstdio>
#include <nlohmann/json.hpp>

#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

using Json = nlohmann::ordered_json;

Json number(std::int64_t v, int places) {
    return places == 0 ? Json(v) : Json(static_cast<double>(v) / (places == 1 ? 10.0 : 100.0));
}
Json day(const std::optional<DayRecord>& r, int places) {
    if (!r) return Json(nullptr);
    return Json{{"value", number(r->value, places)}, {"date", iso_date(r->date)}, {"ties", r->ties}};
}
Json month(const std::optional<MonthRecord>& r, int places) {
    if (!r) return Json(nullptr);
    return Json{{"value", number(r->value, places)}, {"month", period_text(r->year, r->month)}, {"ties", r->ties}};
}

Json records_object(const Records& r) {
    return Json{{"highest_high", day(r.highest_high, 0)},   {"lowest_high", day(r.lowest_high, 0)},
                {"highest_low", day(r.highest_low, 0)},     {"lowest_low", day(r.lowest_low, 0)},
                {"rain_day", day(r.rain_day, 2)},           {"snow_day", day(r.snow_day, 2)},
                {"barometer_high", day(r.barometer_high, 2)}, {"barometer_low", day(r.barometer_low, 2)},
                {"wettest_month", month(r.wettest_month, 2)}, {"driest_month", month(r.driest_month, 2)},
                {"warmest_month", month(r.warmest_month, 1)}, {"coldest_month", month(r.coldest_month, 1)}};
}

}  // namespace

std::string records_json(const StationRecords& r) {
    Json months = Json::object();
    for (int m = 1; m <= 12; ++m) {
        char key[4];
        std::snprintf(key, sizeof key, "%02d", m);
        months[key] = records_object(r.months[static_cast<std::size_t>(m - 1)]);
    }
    Json j = {{"all", records_object(r.all)}, {"months", std::move(months)}};
    return j.dump(2) + "\n";
}

}  // namespace nimbo::station
