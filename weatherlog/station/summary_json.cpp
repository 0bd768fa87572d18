/*
 * Writes the month and year summaries as JSON, using the same field tables and the same rounding
 * as the other forms. Keys come out in the order they are added, since the type is ordered_json.
 * An absent figure is written as null and keeps its key, so each object in a list has the same
 * keys from the tables. Departures are added only when a comparison is given.
 */
#include <nlohmann/json.hpp>

#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/fixed_json.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

using Json = nlohmann::ordered_json;

Json shown_json(const units::Shown& v) { return fixed_json(v.steps, v.places); }

void add_summary(Json& j, const Summary& s) {
    for (const SummaryField& f : summary_fields(s.system)) {
        std::optional<DatedValue> v = f.of(s);
        // A dated figure becomes an object such as {"value": 88, "date": "2026-07-04"}. Its date
        // is null when the value has none, as with the most rain of a dry month.
        if (!v) j[f.key] = nullptr;
        else if (!f.dated) j[f.key] = shown_json(shown(f, *v, s.system));
        else j[f.key] = Json{{"value", shown_json(shown(f, *v, s.system))}, {"date", v->date ? Json(iso_date(*v->date)) : Json(nullptr)}};
    }
}

Json summary_object(const Summary& s, const Comparison* c) {
    Json j = Json::object();
    add_summary(j, s);
    if (c) add_departures(j, *c);
    return j;
}

Json day_object(const DayRow& d, units::System system) {
    Json j = Json::object();
    j["date"] = iso_date(d.date);
    for (const DayField& f : day_fields()) {
        if (f.text) {
            // Tests kept itself, because the text reader returns an empty string for a day without
            // a record and that would hide the difference from null.
            j[f.key] = d.kept ? Json(f.text(d)) : Json(nullptr);
            continue;
        }
        std::optional<units::Exact> v = f.of(d);
        j[f.key] = v ? shown_json(units::show(f.quantity, *v, system, f.least_places)) : Json(nullptr);
    }
    return j;
}

}  // namespace

std::string summary_json(const MonthSummary& m, const Comparison* c) {
    Json days = Json::array();
    for (const DayRow& d : m.days) days.push_back(day_object(d, m.summary.system));
    Json j = {{"units", units::system_name(m.summary.system)},
              {"period", period_text(m.year, m.month)},
              {"days", std::move(days)},
              {"summary", summary_object(m.summary, c)}};
    // Indents by two and leaves UTF-8 unescaped. With replace, invalid UTF-8 becomes U+FFFD; the
    // default handler would throw.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string summary_json(const YearSummary& y, const YearComparison* c) {
    Json months = Json::array();
    for (const YearSummary::Month& m : y.months) {
        Json one = {{"period", period_text(y.year, m.month)}};
        add_summary(one, m.summary);
        // Months count from 1 and the comparison's entries from 0, so December reads entry 11.
        if (c) add_departures(one, c->months[static_cast<std::size_t>(m.month - 1)]);
        months.push_back(std::move(one));
    }
    Json j = {{"units", units::system_name(y.summary.system)},
              {"period", period_text(y.year)},
              {"months", std::move(months)},
              {"summary", summary_object(y.summary, c ? &c->year : nullptr)}};
    // The year's own summary above uses c->year, so a null c has to be tested before it is
    // dereferenced.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace nimbo::station
