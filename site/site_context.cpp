#include <cstdio>

#include "site/site_pages.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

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

std::string units_note(const SiteContext& c) {
    if (c.units == units::System::us) return {};
    return "Figures in metric units: \xC2\xB0" "C, mm of rain, cm of snow, hPa, km/h.";
}

std::string year_path(int year) { return station::period_text(year) + "/index.html"; }

std::string month_path(YearMonth m) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02d.html", m.month % 100);
    return station::period_text(m.year) + name;
}

}  // namespace nimbo
