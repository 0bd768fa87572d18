// The site's top pages: the index of the station's years and the records page.
#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "site/page.hpp"
#include "site/records_rows.hpp"
#include "site/site_pages.hpp"
#include "site/summary_figures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

std::string index_page(const SiteContext& c) {
    Html main;
    const auto figures = summary_figures({"records", "mean", "highest", "lowest", "rain", "snow"});
    HtmlTable t(main, "years fold", "The station's years", "Year", columns_of(figures));
    for (int year : c.years) {
        const station::YearSummary y = station::year_summary(c.station, year);
        const std::string period = station::period_text(year);
        t.row(link(year_path(year), html_escaped(period)), {{"data-period", period}});
        for (const auto& f : figures) t.cell(f.html(y.summary));
    }
    t.close();
    if (!c.months.empty()) {
        const YearMonth& last = c.months.back();
        const Html name = html_escaped(station::month_name(last.month) + " " + station::period_text(last.year));
        main.add({"<p>The latest month: ", link(month_path(last), name), "</p>\n"});
    }
    main += "<p><a href=\"records.html\">The station's records</a></p>\n";
    return page_html(PageFrame{"", c.name, c.name, {}, {}}, main);
}

std::string records_page(const SiteContext& c) {
    Html main;
    main += "<h2 id=\"all\">All time</h2>\n";
    records_table(main, record_rows(c.records.all), "Records of all time", "");
    for (int m = 1; m <= 12; ++m) {
        const std::string name = station::month_name(m);
        main.add({"<h2 id=\"m", m, "\">", html_escaped("Every " + name), "</h2>\n"});
        auto rows = record_rows(c.records.months[static_cast<std::size_t>(m - 1)]);
        if (rows.empty())
            main.add({"<p>", html_escaped("No " + name + " has a record."), "</p>\n"});
        else
            records_table(main, rows, "Records of every " + name, "");
    }
    return page_html(PageFrame{"", c.name, "Records", {}, {}}, main);
}

}  // namespace nimbo
