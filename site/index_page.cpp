// The site's top pages: the index of the station's years and the records page.
#include <cmath>
#include <cstdio>

#include "site/html_table.hpp"
#include "site/departure_html.hpp"
#include "site/html_text.hpp"
#include "site/page.hpp"
#include "site/records_rows.hpp"
#include "site/site_pages.hpp"
#include "site/summary_figures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

namespace {

// A position in degrees as written: up to four places, no zeros after the last digit.
std::string degrees(double v) {
    // The sign is dropped here because the caller writes it as N, S, E or W.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(v));
    std::string t = text;
    // Trimming stops at the point, so whole tens keep their zero: 10 goes from "10.0000" to "10."
    // and then "10", and 51.5 from "51.5000" to "51.5".
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t + "\xC2\xB0";
}

// Where the station is, as its settings give it; nothing when they give none of it.
void place(Html& out, const SiteContext& c) {
    const station::StationSettings& s = c.settings;
    std::vector<std::string> parts;
    // Each setting is optional and adds its own part. A latitude of exactly 0 reads N, and a
    // longitude of 0 reads E.
    if (s.latitude) parts.push_back("latitude " + degrees(*s.latitude) + (*s.latitude < 0 ? " S" : " N"));
    if (s.longitude) parts.push_back("longitude " + degrees(*s.longitude) + (*s.longitude < 0 ? " W" : " E"));
    if (s.elevation) parts.push_back("elevation " + station::elevation_text(*s.elevation, c.units));
    if (parts.empty()) return;
    std::string text = "The station: ";
    for (std::size_t k = 0; k < parts.size(); ++k) text += (k ? ", " : "") + parts[k];
    out.add({"<p class=\"place\">", html_escaped(text + "."), "</p>\n"});
}

}  // namespace


std::string index_page(const SiteContext& c) {
    Html main;
    place(main, c);
    const auto figures = summary_figures(c.units, {"records", "mean", "highest", "lowest", "rain", "snow"});
    std::vector<Column> cols = columns_of(figures);
    // January or July having a normal mean stands for the station having normals. The one flag
    // governs both the extra heads and the extra cells, so the two stay in step.
    const bool normals = c.normals.month(1).figures.mean.has_value() || c.normals.month(7).figures.mean.has_value();
    // Position 2 is just after "mean", the second key asked for above, and the loop below writes
    // that departure right after the mean's cell. Changing the order of the keys means changing
    // this offset, or cells would land under the wrong heads.
    if (normals) cols.insert(cols.begin() + 2, {"mean_departure", "Mean from normal"}), cols.push_back({"rain_departure", "Rain from normal"});
    HtmlTable t(main, "years fold", "The station's years", "Year", cols);
    for (int year : c.years) {
        const station::YearSummary y = station::year_summary(c.station, year, c.units);
        const station::Comparison against = station::compare_year(y, c.normals).year;
        const std::string period = station::period_text(year);
        t.row(link(year_path(year), html_escaped(period)), {{"data-period", period}});
        for (std::size_t k = 0; k < figures.size(); ++k) {
            t.cell(figures[k].html(y.summary));
            // climate_field gives nullptr for an unknown key and is dereferenced here unchecked,
            // so "mean", and "rain" below, must remain keys of climate fields.
            if (normals && figures[k].column.key == "mean") t.cell(departure_html(against, *climate_field("mean")));
        }
        // The rain departure was pushed as the last column, so its cell follows all the figures.
        if (normals) t.cell(departure_html(against, *climate_field("rain")));
    }
    t.close();
    if (!c.months.empty()) {
        // Takes the last element as the latest, which relies on c.months being in ascending order.
        const YearMonth& last = c.months.back();
        const Html name = html_escaped(station::month_name(last.month) + " " + station::period_text(last.year));
        main.add({"<p>The latest month: ", link(month_path(last), name), "</p>\n"});
    }
    main += "<p><a href=\"records.html\">The station's records</a></p>\n";
    return page_html(PageFrame{"", c.name, c.name, {}, {}, units_note(c.units)}, main);
}

// Writes the all-time records first, then a section for each calendar month across the years. The
// headings carry the ids "all" and "m1" to "m12", which links into the page can use.
std::string records_page(const SiteContext& c) {
    Html main;
    main += "<h2 id=\"all\">All time</h2>\n";
    records_table(main, record_rows(c.records.all, c.units), "Records of all time", "");
    for (int m = 1; m <= 12; ++m) {
        const std::string name = station::month_name(m);
        main.add({"<h2 id=\"m", m, "\">", html_escaped("Every " + name), "</h2>\n"});
        // The months' records are indexed from zero, so January, m = 1, is element 0.
        auto rows = record_rows(c.records.months[static_cast<std::size_t>(m - 1)], c.units);
        // A month without records keeps its heading and gets a sentence in place of a table, so
        // its id exists either way.
        if (rows.empty())
            main.add({"<p>", html_escaped("No " + name + " has a record."), "</p>\n"});
        else
            records_table(main, rows, "Records of every " + name, "");
    }
    return page_html(PageFrame{"", c.name, "Records", {}, {}, units_note(c.units)}, main);
}

}  // namespace nimbo
