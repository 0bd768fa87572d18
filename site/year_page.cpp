// A year's page: its months' summaries and the year's in two tables (temperature; rain and
// snow), the year against its normals,
// the charts of its days and months against them, the records set in it and its months.
#include <algorithm>

#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "site/page.hpp"
#include "site/records_rows.hpp"
#include "site/climate_charts.hpp"
#include "site/departure_html.hpp"
#include "site/site_pages.hpp"
#include "site/summary_figures.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

namespace {

// Columns and cells come from the same figures list, so they stay in line; a key that
// summary_figures does not know drops out of both.
void summary_table(Html& out, const station::YearSummary& y, const YearPageInputs& in, const char* caption,
                   const std::vector<std::string_view>& keys) {
    const auto figures = summary_figures(in.units, keys);
    HtmlTable t(out, "year fold", caption, "Month", columns_of(figures));
    for (const auto& m : y.months) {
        const std::string period = station::period_text(y.year, m.month);
        Html name = html_escaped(station::month_name(m.month));
        // The build makes month pages only for months with a record, so the others keep a plain
        // name. The month's page lies beside this one and its file name is link enough:
        // "2026/12.html" without its first five characters is "12.html", which relies on a year of
        // four digits.
        if (in.days.station->records_in(y.year, m.month) > 0) name = link(month_path({y.year, m.month}).substr(5), name);
        t.row(name, {{"data-period", period}});
        if (m.summary.records == 0) {
            t.blank_row_cell("No record");
            continue;
        }
        for (const auto& f : figures) t.cell(f.html(m.summary));
    }
    t.row(Html("The year"), {{"data-period", station::period_text(y.year)}, {"class", "total"}});
    // Taken from the year's own summary, not added up from the rows above.
    for (const auto& f : figures) t.cell(f.html(y.summary));
    t.close();
}

// Each month's departures from its normals, where it has them.
void departures_table(Html& out, const station::YearSummary& y, const station::YearComparison& against) {
    static constexpr std::string_view kKeys[] = {"mean_high", "mean_low", "mean", "rain", "snow"};
    bool any = false;
    for (const station::Comparison& m : against.months)
        for (std::string_view k : kKeys) any = any || station::departure(m, *climate_field(k)).has_value();
    if (!any) return;
    std::vector<Column> cols;
    for (const SummaryFigure& f : summary_figures(against.year.system, {kKeys[0], kKeys[1], kKeys[2], kKeys[3], kKeys[4]}))
        cols.push_back({f.column.key, f.column.head});
    HtmlTable t(out, "year fold", "Departures from normal by month", "Month", cols);
    // y.months and against.months are paired by index, so both must hold the twelve months in the
    // same order. A month without a record keeps its row here too.
    for (std::size_t k = 0; k < 12; ++k) {
        const int month = y.months[k].month;
        t.row(html_escaped(station::month_name(month)), {{"data-period", station::period_text(y.year, month)}});
        for (std::string_view key : kKeys) t.cell(departure_html(against.months[k], *climate_field(key)));
    }
    t.row(Html("The year"), {{"data-period", station::period_text(y.year)}, {"class", "total"}});
    for (std::string_view key : kKeys) t.cell(departure_html(against.year, *climate_field(key)));
    t.close();
}

// The records of all time and of each calendar month set in the year.
void records_set(Html& out, const YearPageInputs& in) {
    const int year = in.year;
    const std::vector<RecordRow>& rows = in.records;
    out.add({"<h2 id=\"records\">", html_escaped("Records set in " + station::period_text(year)), "</h2>\n"});
    if (rows.empty()) {
        out += "<p>None.</p>\n";
        return;
    }
    // record_of runs beside rows and fills the table's first column; "../" leads from the year's
    // directory to the site's top.
    records_table(out, rows, "Records set in " + station::period_text(year), "../", &in.record_of);
}

}  // namespace

std::string year_page(const YearPageInputs& in) {
    const station::Station& s = *in.days.station;
    const int year = in.year;
    // The one summary most of the page rests on: the tables print it, compare_year sets it against
    // the normals, and two of the charts read it.
    const station::YearSummary y = station::year_summary(s, year, in.units);
    const std::string period = station::period_text(year);
    Html main;
    main.add({"<p>", y.summary.records, " days with a record.</p>\n<ul class=\"months\">\n"});
    for (int m : in.months)
        main.add({"<li>", link(month_path({year, m}).substr(5), html_escaped(station::month_name(m))), "</li>\n"});
    main += "</ul>\n";

    main += "<h2 id=\"temperature\">Temperature</h2>\n";
    // The temperatures with the system's day counts, then the rain with its own.
    const units::Thresholds& t = units::thresholds(in.units);
    std::vector<std::string_view> temperature = {"records", "mean_high", "mean_low", "mean", "highest", "lowest", "hdd", "cdd"};
    // The day counts' keys come from the system's thresholds, so a rule added there gets its
    // column here without an edit, given a summary field of the same key.
    for (const units::CountRule& r : t.temperature) temperature.push_back(r.key);
    std::vector<std::string_view> rain = {"rain", "rain_most"};
    for (const units::CountRule& r : t.rain) rain.push_back(r.key);
    rain.push_back("snow");
    summary_table(main, y, in, "Temperature by month", temperature);
    main += "<h2 id=\"precipitation\">Rain and snow</h2>\n";
    summary_table(main, y, in, "Rain and snow by month", rain);

    const station::YearComparison against = station::compare_year(y, *in.normals);
    normals_table(main, against.year, "The year");
    departures_table(main, y, against);

    main += "<h2 id=\"charts\">Charts</h2>\n";
    const PageClimate climate = climate_of(in);
    main += no_normals_note(climate);
    std::vector<station::MonthSummary> months;
    // All twelve months, with or without a record, so January is at 0 and December at 11;
    // in.months holds only those with one.
    for (int m = 1; m <= 12; ++m) months.push_back(station::month_summary(s, year, m, in.units));
    main += year_range_chart(climate, year, months);
    main += year_rain_chart(climate, year, months);
    main += year_means_chart(climate, y);
    main += year_month_rain_chart(climate, y);

    records_set(main, in);

    PageLink prev, next;
    // A year of 0 means there is none and leaves the link empty. The way to another year goes up
    // and down again, as in "../2025/index.html".
    if (in.prev) prev = {"../" + year_path(in.prev), station::period_text(in.prev)};
    if (in.next) next = {"../" + year_path(in.next), station::period_text(in.next)};
    return page_html(PageFrame{"../", in.name, "The year " + period, prev, next, units_note(in.units)}, main);
}

}  // namespace nimbo
