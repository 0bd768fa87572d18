// The site's top pages: the index of the station's years and the records page.
#include "site/html_table.hpp"
#include "site/departure_html.hpp"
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
    std::vector<Column> cols = columns_of(figures);
    const bool normals = c.normals.month(1).figures.mean.has_value() || c.normals.month(7).figures.mean.has_value();
    if (normals) cols.insert(cols.begin() + 2, {"mean_departure", "Mean from normal"}), cols.push_back({"rain_departure", "Rain from normal"});
    HtmlTable t(main, "years fold", "The station's years", "Year", cols);
    for (int year : c.years) {
        const station::YearSummary y = station::year_summary(c.station, year);
        const station::Comparison against = station::compare_year(y.summary, c.normals);
        const std::string period = station::period_text(year);
        t.row(link(year_path(year), html_escaped(period)), {{"data-period", period}});
        for (std::size_t k = 0; k < figures.size(); ++k) {
            t.cell(figures[k].html(y.summary));
            if (normals && figures[k].column.key == "mean") t.cell(departure_html(against, *climate_field("mean")));
        }
        if (normals) t.cell(departure_html(against, *climate_field("rain")));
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
