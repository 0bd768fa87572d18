/*
 * Gathers from the station what the pages are made from, and names the files they go in. The
 * SiteContext constructor collects it once; month_inputs and year_inputs then cut out one page's
 * share. Those inputs point into the context and the station, which must both outlive them.
 */
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

#include "site/site_pages.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

// Members are initialised in the order the struct declares them, so settings must stay declared
// ahead of normals, which reads it; set has been moved from by then. A station with no first year
// leaves months and years empty.
SiteContext::SiteContext(const station::Station& s, std::string station_name, units::System u, station::StationSettings set)
    : station(s),
      name(std::move(station_name)),
      units(u),
      settings(std::move(set)),
      records(station::station_records(s)),
      normals(station::station_normals(s, station::choose_normals_period(s, std::nullopt, settings.normals), u)),
      daily(station::daily_records(s)) {
    auto first = s.first_year(), last = s.last_year();
    if (!first) return;
    for (int year = *first; year <= *last; ++year) {
        if (s.records_in(year) == 0) continue;
        years.push_back(year);
        for (int month = 1; month <= 12; ++month)
            if (s.records_in(year, month) > 0) months.push_back({year, month});
    }
}

namespace {

// The entries before and after x in a sorted list, or none when there are none.
template <class T>
std::pair<T, T> around(const std::vector<T>& list, const T& x) {
    // In 2019, 2021, 2024 the neighbours of 2021 are 2019 and 2024, and those of 2019 are 0 and
    // 2021.
    auto at = std::find(list.begin(), list.end(), x);
    const T before = at != list.end() && at != list.begin() ? *(at - 1) : T{};
    const T after = at != list.end() && at + 1 != list.end() ? *(at + 1) : T{};
    return {before, after};
}

}  // namespace

MonthPageInputs month_inputs(const SiteContext& c, YearMonth m) {
    MonthPageInputs in{c.name, c.units, m, {}, {}, {&c.station, m.year, m.month, m.month}, {&c.normals}, {&c.daily, m.month, m.month}};
    std::tie(in.prev, in.next) = around(c.months, m);
    return in;
}

YearPageInputs year_inputs(const SiteContext& c, int year) {
    YearPageInputs in;
    in.name = c.name;
    in.units = c.units;
    in.year = year;
    std::tie(in.prev, in.next) = around(c.years, year);
    for (const YearMonth& m : c.months)
        if (m.year == year) in.months.push_back(m.month);
    in.days = {&c.station, year, 1, 12};
    // A row and its label are pushed together, which keeps records and record_of in step.
    auto take = [&](const station::Records& r, const std::string& what) {
        for (RecordRow& row : record_rows(r, c.units))
            if (row.year == year) {
                in.records.push_back(std::move(row));
                in.record_of.push_back(what);
            }
    };
    take(c.records.all, "All time");
    for (int m = 1; m <= 12; ++m) take(c.records.months[static_cast<std::size_t>(m - 1)], "Every " + station::month_name(m));
    in.normals = {&c.normals};
    in.daily = {&c.daily, 1, 12};
    return in;
}

MonthDays month_days(const station::Station& s, YearMonth m) {
    MonthDays days;
    std::vector<int> held;  // the days with a record
    s.each_day(m.year, m.month, [&](const station::Date& d, const station::Observation& o) {
        if (const weather* w = s.record(o)) {
            days.kept.push_back(*w);
            held.push_back(d.day);
        }
    });
    days.by_day.assign(static_cast<std::size_t>(station::days_in_month(m.year, m.month)), nullptr);
    // Addresses are taken only once kept has stopped growing, since push_back may move its
    // elements. With days 3 and 7 held, by_day[2] and by_day[6] point at kept[0] and kept[1]. A
    // copied MonthDays would still point into the first one's kept.
    for (std::size_t i = 0; i < held.size(); ++i) days.by_day[static_cast<std::size_t>(held[i] - 1)] = &days.kept[i];
    return days;
}

std::string units_note(units::System units) {
    if (units == units::System::us) return {};
    // The literal is split before the C, a hex digit that would otherwise be read into the escape.
    return "Figures in metric units: \xC2\xB0" "C, mm of rain, cm of snow, hPa, km/h.";
}

std::string year_path(int year) { return station::period_text(year) + "/index.html"; }

std::string month_path(YearMonth m) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.html", m.month % 100);
    return station::period_text(m.year) + name;
}

}  // namespace nimbo
