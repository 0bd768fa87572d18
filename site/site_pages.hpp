// The pages of the station's site, each the whole document: the index of years, a year's
// summaries and charts, a month's report, summary, days and charts, and the records. Every
// figure comes from the station's summaries, records and chart series.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/station/normals.hpp"
#include "weatherlog/month/units.hpp"
#include "weatherlog/station/records.hpp"
#include "weatherlog/station/station_settings.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

struct YearMonth {
    int year = 0, month = 0;
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// What every page is made from.
struct SiteContext {
    const station::Station& station;
    std::string name;                 // the station's, UTF-8
    units::System units;              // every figure, unit label and chart in these
    station::StationSettings settings;  // the station's place (the index shows it)
    std::vector<YearMonth> months;    // with a record, in calendar order
    std::vector<int> years;           // with a record, in order
    station::StationRecords records;
    station::Normals normals;         // in units, over the period the settings or the station's years choose
    station::DailyRecords daily;      // each calendar day's records, for the charts' record range

    SiteContext(const station::Station& s, std::string station_name, units::System units = units::System::us,
                station::StationSettings settings = {});
};

// What a page says of its units: nothing in US units (every head names them); in metric a line
// that says so.
std::string units_note(const SiteContext& c);

// The stored records of a month's days by date (day 1 at [0]); nothing for a day without one.
struct MonthDays {
    std::vector<const weather*> by_day;
    std::vector<weather> kept;  // the records themselves, in date order
};

std::string index_page(const SiteContext& c);
std::string records_page(const SiteContext& c);
std::string year_page(const SiteContext& c, int year);
std::string month_page(const SiteContext& c, YearMonth m, const MonthDays& days);

// Where a page lies from the site's top.
std::string year_path(int year);       // "2026/index.html"
std::string month_path(YearMonth m);   // "2026/12.html"

}  // namespace nimbo
