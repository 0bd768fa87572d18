/*
 * Builds the JSON forms of the station's records and of the daily records. Both look up each kind
 * through held() and turn the result into a small object or null, so a key is present even when
 * nothing holds the record. The ordered JSON type keeps keys in the order they are added, which
 * makes the output follow the record tables and the calendar.
 */
#include <cstdio>
#include <nlohmann/json.hpp>

#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

using Json = nlohmann::ordered_json;

Json record(const RecordKind& k, const std::optional<HeldRecord>& h, units::System system) {
    if (!h) return Json(nullptr);
    units::Shown v = shown(k, *h, system);
    // A list of pairs that each start with a string becomes a JSON object. A day's record has a
    // "date" key, a month's record "month" instead.
    if (h->date) return Json{{"value", fixed_json(v.steps, v.places)}, {"date", iso_date(*h->date)}, {"ties", h->ties}};
    return Json{{"value", fixed_json(v.steps, v.places)}, {"month", period_text(h->year, h->month)}, {"ties", h->ties}};
}

Json records_object(const Records& r, units::System system) {
    Json j = Json::object();
    for (const RecordKind& k : record_kinds()) j[k.key] = record(k, held(r, k), system);
    return j;
}

}  // namespace

std::string records_json(const StationRecords& r, units::System system) {
    Json months = Json::object();
    for (int m = 1; m <= 12; ++m) {
        char key[4];
        std::snprintf(key, sizeof key, "%02d", m);
        months[key] = records_object(r.months[static_cast<std::size_t>(m - 1)], system);
    }
    Json j = {{"units", units::system_name(system)}, {"all", records_object(r.all, system)}, {"months", std::move(months)}};
    return j.dump(2) + "\n";
}

std::string daily_records_json(const DailyRecords& r, units::System system) {
    Json days = Json::object();
    for (int d = 0; d < kCalendarDays; ++d) {
        // A day without records still gets its object, with null under all five keys.
        Json one = Json::object();
        for (const RecordKind* k : daily_record_kinds()) one[k->key] = record(*k, held(r.days[static_cast<std::size_t>(d)], *k), system);
        days[month_day_text(calendar_date(d))] = std::move(one);
    }
    return Json{{"units", units::system_name(system)}, {"days", std::move(days)}}.dump(2) + "\n";
}

}  // namespace nimbo::station
