#include <nlohmann/json.hpp>

#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

using Json = nlohmann::ordered_json;

Json tenths(std::optional<std::int64_t> v) { return v ? Json(static_cast<double>(*v) / 10.0) : Json(nullptr); }
Json hundredths_json(std::optional<std::int64_t> v) { return v ? Json(static_cast<double>(*v) / 100.0) : Json(nullptr); }
template <class T>
Json whole(std::optional<T> v) { return v ? Json(*v) : Json(nullptr); }
Json dated(const std::optional<DatedValue>& v, int places) {
    if (!v) return Json(nullptr);
    Json value = places == 0 ? Json(v->value) : Json(static_cast<double>(v->value) / (places == 1 ? 10.0 : 100.0));
    return Json{{"value", value}, {"date", v->date ? Json(iso_date(*v->date)) : Json(nullptr)}};
}

void add_summary(Json& j, const Summary& s) {
    j["records"] = s.records;
    j["mean_high"] = tenths(s.mean_high);
    j["mean_low"] = tenths(s.mean_low);
    j["mean"] = tenths(s.mean);
    j["hdd"] = tenths(s.hdd);
    j["cdd"] = tenths(s.cdd);
    j["highest"] = dated(s.highest, 0);
    j["lowest"] = dated(s.lowest, 0);
    j["high_ge_90"] = whole(s.high_ge_90);
    j["high_le_32"] = whole(s.high_le_32);
    j["low_le_32"] = whole(s.low_le_32);
    j["low_le_0"] = whole(s.low_le_0);
    j["rain"] = hundredths_json(s.rain);
    j["rain_most"] = dated(s.rain_most, 2);
    j["rain_ge_0_01"] = whole(s.rain_ge_0_01);
    j["rain_ge_0_10"] = whole(s.rain_ge_0_10);
    j["rain_ge_1_00"] = whole(s.rain_ge_1_00);
    j["snow"] = hundredths_json(s.snow);
}

Json summary_object(const Summary& s) {
    Json j = Json::object();
    add_summary(j, s);
    return j;
}

Json day_object(const DayRow& d) {
    Json j = Json::object();
    j["date"] = iso_date(d.date);
    auto kept = [&](Json v) { return d.kept ? v : Json(nullptr); };
    auto amount = [&](std::optional<std::int32_t> v) { return d.kept && v ? Json(static_cast<double>(*v) / 100.0) : Json(nullptr); };
    j["high"] = kept(d.high);
    j["low"] = kept(d.low);
    j["mean"] = kept(static_cast<double>(d.mean) / 10.0);
    j["hdd"] = kept(static_cast<double>(d.hdd) / 10.0);
    j["cdd"] = kept(static_cast<double>(d.cdd) / 10.0);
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

std::string summary_json(const MonthSummary& m) {
    Json days = Json::array();
    for (const DayRow& d : m.days) days.push_back(day_object(d));
    Json j = {{"period", period_text(m.year, m.month)}, {"days", std::move(days)}, {"summary", summary_object(m.summary)}};
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string summary_json(const YearSummary& y) {
    Json months = Json::array();
    for (const YearSummary::Month& m : y.months) {
        Json one = {{"period", period_text(y.year, m.month)}};
        add_summary(one, m.summary);
        months.push_back(std::move(one));
    }
    Json j = {{"period", period_text(y.year)}, {"months", std::move(months)}, {"summary", summary_object(y.summary)}};
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace nimbo::station
