/*
 * Runs a whole build: month pages, year pages, then the index and records, all through one
 * SiteFiles. Before making a month or year page it asks whether the stored key still holds. The
 * first failure stops the remaining steps through ok.
 */
#include "site/site_build.hpp"

#include "site/page_sources.hpp"
#include "site/page.hpp"
#include "site/page_files.hpp"
#include "site/site_pages.hpp"
#include "weatherlog/station/stored_records.hpp"

namespace nimbo {

namespace {

// The stored records behind a month's days, for the texts the station does not keep (cloud type
// and comment) and the monthly report's figures.
bool month_days(const SiteContext& c, YearMonth m, station::StoredRecords& stored, MonthDays& days, std::string& error) {
    std::vector<int> held;  // the days with a record
    bool read = true;
    c.station.each_day(m.year, m.month, [&](const station::Date& d, const station::Observation& o) {
        // After a failed read the remaining days are passed over, so error keeps the first reason.
        const weather* w = read ? stored.of(o, &error) : nullptr;
        if (!w) {
            read = false;
            return;
        }
        days.kept.push_back(*w);
        held.push_back(d.day);
    });
    if (!read) return false;
    days.by_day.assign(static_cast<std::size_t>(station::days_in_month(m.year, m.month)), nullptr);
    // Pointers are taken once kept is full, because push_back may move its elements. A record of
    // day 3 goes to index 2.
    for (std::size_t i = 0; i < held.size(); ++i) days.by_day[static_cast<std::size_t>(held[i] - 1)] = &days.kept[i];
    return true;
}

}  // namespace

bool build_site(const station::Station& s, const SiteOptions& options, SiteCounts& counts, std::string& error) {
    SiteFiles files(options.out, options.force);
    if (!files.prepare(error)) return false;
    SiteContext c(s, options.station);

    bool ok = files.write(std::string(kStylesheetName), site_stylesheet(), error);
    station::StoredRecords stored(s);
    PageSources sources(c);
    for (const YearMonth& m : c.months) {
        if (!ok) break;
        const std::string key = sources.month_key(m);
        // A month kept here is not read from its stored records at all.
        if (files.keep_if_made_from(month_path(m), key)) continue;
        MonthDays days;
        ok = month_days(c, m, stored, days, error) && files.write(month_path(m), month_page(c, m, days), error, key);
    }
    for (int year : c.years) {
        if (!ok) break;
        const std::string key = sources.year_key(year);
        if (!files.keep_if_made_from(year_path(year), key)) ok = files.write(year_path(year), year_page(c, year), error, key);
    }
    // These two have no key, so they are made in each build that gets this far and compared by
    // content.
    ok = ok && files.write("index.html", index_page(c), error) && files.write("records.html", records_page(c), error);
    // prune removes year pages not yet counted, so it follows the last write. After a failure
    // finish does not run and the old list stays.
    ok = ok && (!options.prune || files.prune(error)) && files.finish(error);
    counts = {static_cast<int>(files.pages().size()), files.written(), files.unchanged(), files.removed()};
    return ok;
}

}  // namespace nimbo
