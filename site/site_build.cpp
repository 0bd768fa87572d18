/*
 * Builds the site in one pass through a single SiteFiles: it prepares the directory, gathers a
 * SiteContext from the station, claims the paths, then writes the stylesheet, the month and year
 * pages, the index and the records page. Pruning and finishing come last. The first step to fail
 * stops those after it.
 */
#include "site/site_build.hpp"

#include "site/page_sources.hpp"
#include "site/page.hpp"
#include "site/page_files.hpp"
#include "site/site_pages.hpp"

namespace nimbo {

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
    // A path written further down must be listed here too, or it is written without having been
    // claimed.
    for (const YearMonth& m : c.months) rels.push_back(month_path(m));
    for (int year : c.years) rels.push_back(year_path(year));
    if (!files.claim(rels, error)) {
        counts.warnings = files.warnings();
        return false;
    }
    bool ok = files.write(std::string(kStylesheetName), site_stylesheet(), error);
    for (const YearMonth& m : c.months)
        ok = ok && write_page(files, month_path(m), month_inputs(c, m), month_page, error);
    for (int year : c.years) ok = ok && write_page(files, year_path(year), year_inputs(c, year), year_page, error);
    ok = ok && files.write("index.html", index_page(c), error) && files.write("records.html", records_page(c), error);
    // Pruning waits for every write, so a build that failed before this point prunes nothing.
    ok = ok && (!options.prune || files.prune(error)) && files.finish(error);
    // Set on failure as well, so the caller can tell how far the writing got.
    counts = {static_cast<int>(files.pages().size()), files.written(), files.unchanged(), files.removed(), files.warnings()};
    return ok;
}

}  // namespace nimbo
