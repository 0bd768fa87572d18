// The pages of the station's site, each the whole document: the index of years, a year's
// summaries and charts, a month's report, summary, days and charts, and the records. Every
// figure comes from the station's summaries, records and chart series.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "site/records_rows.hpp"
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
std::string units_note(units::System units);

// The station's days of the months first..last of one year, as a page reads them: their
// observations, records, summaries and series, through the station.
struct StationDays {
    const station::Station* station = nullptr;
    int year = 0, first = 1, last = 12;
};

// A source a page reads whole, shared between pages: in the key as the value it points to.
template <class T>
struct Whole {
    const T* value = nullptr;
    const T& operator*() const { return *value; }
};

// Each calendar day's records, as a page reads them: those of the days of the months first..last.
struct DailyRecordsOf {
    const station::DailyRecords* daily = nullptr;
    int first = 1, last = 12;
};

// Everything a month's or a year's page is made from: its maker reads these and nothing else,
// and the page's key is a hash over the whole value, member by member (site/page_sources.hpp),
// so that an input added here is in the key with no other edit. A member of a type the key
// cannot take (a pointer, a class of its own) does not compile until it says how it is hashed.
struct MonthPageInputs {
    std::string name;             // the station's, UTF-8
    units::System units{};        // every figure, unit label and chart in these
    YearMonth month, prev, next;  // the months before and after with a record; {} for none
    StationDays days;             // the month's
    Whole<station::Normals> normals;  // whole: the month's rain runs on from January's normals
    DailyRecordsOf daily;             // the month's calendar days'
};

struct YearPageInputs {
    std::string name;
    units::System units{};
    int year = 0, prev = 0, next = 0;   // the years before and after with a record; 0 for none
    std::vector<int> months;            // the year's months with a record
    StationDays days;                   // the year's
    std::vector<RecordRow> records;     // the records set in the year, in the records' order,
    std::vector<std::string> record_of; // and what each is the record of ("All time", "Every July")
    Whole<station::Normals> normals;
    DailyRecordsOf daily;               // the year's calendar days'
};

MonthPageInputs month_inputs(const SiteContext& c, YearMonth m);
YearPageInputs year_inputs(const SiteContext& c, int year);

// The stored records of a month's days by date (day 1 at [0]); nothing for a day without one.
struct MonthDays {
    std::vector<const weather*> by_day;
    std::vector<weather> kept;  // the records themselves, in date order
};
MonthDays month_days(const station::Station& s, YearMonth m);

std::string index_page(const SiteContext& c);
std::string records_page(const SiteContext& c);
std::string year_page(const YearPageInputs& in);
std::string month_page(const MonthPageInputs& in);

// Where a page lies from the site's top.
std::string year_path(int year);       // "2026/index.html"
std::string month_path(YearMonth m);   // "2026/12.html"

}  // namespace nimbo
