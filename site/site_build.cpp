#include "site/site_build.hpp"

#include "site/page_sources.hpp"
#include "site/page.hpp"
#include "site/page_files.hpp"
#include "site/site_pages.hpp"

namespace nimbo {

namespace {

// A month's records as the station read them, for the texts its observations leave out (cloud
// type and comment) and the monthly report's figures.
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
    for (std::size_t i = 0; i < held.size(); ++i) days.by_day[static_cast<std::size_t>(held[i] - 1)] = &days.kept[i];
    return days;
}

}  // namespace

bool build_site(const station::Station& s, const SiteOptions& options, SiteCounts& counts, std::string& error) {
    if (!s.keeps_records()) {
        error = "the station was loaded without its records";
        return false;
    }
    SiteFiles files(options.out, options.force);
    if (!files.prepare(error)) {
        counts.warnings = files.warnings();
        return false;
    }
    SiteContext c(s, options.station, options.units, options.settings);

    // Every page the build may write is the site's own or not there yet, before any is written.
    std::vector<std::string> rels = {std::string(kStylesheetName), "index.html", "records.html"};
    for (const YearMonth& m : c.months) rels.push_back(month_path(m));
    for (int year : c.years) rels.push_back(year_path(year));
    if (!files.claim(rels, error)) {
        counts.warnings = files.warnings();
        return false;
    }
    bool ok = files.write(std::string(kStylesheetName), site_stylesheet(), error);
    PageSources sources(c);
    for (const YearMonth& m : c.months) {
        if (!ok) break;
        const std::string key = sources.month_key(m);
        if (files.keep_if_made_from(month_path(m), key)) continue;
        ok = files.write(month_path(m), month_page(c, m, month_days(s, m)), error, key);
    }
    for (int year : c.years) {
        if (!ok) break;
        const std::string key = sources.year_key(year);
        if (!files.keep_if_made_from(year_path(year), key)) ok = files.write(year_path(year), year_page(c, year), error, key);
    }
    ok = ok && files.write("index.html", index_page(c), error) && files.write("records.html", records_page(c), error);
    ok = ok && (!options.prune || files.prune(error)) && files.finish(error);
    counts = {static_cast<int>(files.pages().size()), files.written(), files.unchanged(), files.removed(), files.warnings()};
    return ok;
}

}  // namespace nimbo
