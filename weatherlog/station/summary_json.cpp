#include <nlohmann/json.hpp>

#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

using Json = nlohmann::ordered_json;

void add_summary(Json& j, const Summary& s) {
    for (const SummaryField& f : summary_fields()) {
        std::optional<DatedValue> v = f.of(s);
        if (!v) j[f.key] = nullptr;
        else if (!f.dated) j[f.key] = fixed_json(v->value, f.places);
        else j[f.key] = Json{{"value", fixed_json(v->value, f.places)}, {"date", v->date ? Json(iso_date(*v->date)) : Json(nullptr)}};
    }
}

Json summary_object(const Summary& s, const Comparison* c) {
    Json j = Json::object();
    add_summary(j, s);
    if (c) add_departures(j, *c);
    return j;
}

Json day_object(const DayRow& d) {
    Json j = Json::object();
    j["date"] = iso_date(d.date);
    auto kept = [&](Json v) { return d.kept ? v : Json(nullptr); };
    auto amount = [&](std::optional<std::int32_t> v) { return d.kept && v ? fixed_json(*v, 2) : Json(nullptr); };
    j["high"] = kept(d.high);
    j["low"] = kept(d.low);
    j["mean"] = kept(fixed_json(d.mean, 1));
    j["hdd"] = kept(fixed_json(d.hdd, 1));
    j["cdd"] = kept(fixed_json(d.cdd, 1));
    j["rain"] = amount(d.rain);
    j["snow"] = amount(d.snow);
    j["barometer"] = amount(d.bar);
    j["humidity"] = kept(d.humidity);
    j["wind"] = kept(d.wind);
    j["speed"] = kept(d.speed);
    j["cover"] = kept(d.cover);
    return j;
}

}  // namespace

std::string summary_json(const MonthSummary& m, const Comparison* c) {
    Json days = Json::array();
    for (const DayRow& d : m.days) days.push_back(day_object(d));
    Json j = {{"period", period_text(m.year, m.month)}, {"days", std::move(days)}, {"summary", summary_object(m.summary, c)}};
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string summary_json(const YearSummary& y, const YearComparison* c) {
    Json months = Json::array();
    for (const YearSummary::Month& m : y.months) {
        Json one = {{"period", period_text(y.year, m.month)}};
        add_summary(one, m.summary);
        if (c) add_departures(one, c->months[static_cast<std::size_t>(m.month - 1)]);
        months.push_back(std::move(one));
    }
    Json j = {{"period", period_text(y.year)}, {"months", std::move(months)}, {"summary", summary_object(y.summary, c ? &c->year : nullptr)}};
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace nimbo::station
