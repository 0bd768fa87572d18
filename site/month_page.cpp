// A month's page: the summary with the monthly report's extremes, the month against its
// normals, the day table and the month's charts.
#include <algorithm>
#include <span>

#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "site/page.hpp"
#include "site/climate_charts.hpp"
#include "site/departure_html.hpp"
#include "site/site_pages.hpp"
#include "site/summary_figures.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/report.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

namespace {

// The report's extremes that the summary does not give (the barometer's, the most snow in a
// day) and the mean humidity, as rows of the month's figures: a value never read said in words,
// each extreme with the earliest day that holds it.
void report_extremes(HtmlTable& t, const station::MonthSummary& m, const MonthDays& days, units::System system) {
    if (days.kept.empty()) return;
    const MonthFigures f = month_figures(std::span<const weather>(days.kept));
    auto date_of = [&](int kept) -> std::optional<station::Date> {
        for (std::size_t d = 0; d < days.by_day.size(); ++d)
            if (days.by_day[d] == &days.kept[static_cast<std::size_t>(kept)])
                return station::Date{m.year, m.month, static_cast<int>(d + 1)};
        return std::nullopt;
    };
    auto extreme = [&](std::string_view key, std::string_view head, units::Quantity q, const Extreme<float>& e) {
        t.row(html_escaped(head), {{"data-key", key}});
        // No day of snow is a most of none, as the summary's most rain of a dry month.
        const std::optional<std::int32_t> v = e.day >= 0                  ? units::hundredths(e.value)
                                              : q == units::Quantity::snow ? std::optional<std::int32_t>(0)
                                                                           : std::nullopt;
        if (!v) {
            t.cell("Not recorded");
            return;
        }
        const std::string shown = units::show(q, *v, system).text();
        std::optional<station::DatedValue> dv =
            station::DatedValue{units::Exact{*v, 1}, e.day >= 0 ? date_of(e.day) : std::nullopt};
        t.cell(dated_html(dv, shown));
    };
    using units::Quantity;
    extreme("barometer_lowest", page_head("Lowest barometer", true, Quantity::pressure, system), Quantity::pressure, f.low_bar);
    extreme("barometer_highest", page_head("Highest barometer", true, Quantity::pressure, system), Quantity::pressure, f.high_bar);
    extreme("snow_most", "Most snow in a day", Quantity::snow, f.most_snow);
    t.row(html_escaped(page_head("Mean humidity", true, Quantity::percent, system)), {{"data-key", "mean_humidity"}});
    if (m.summary.mean_humidity)
        t.cell(units::show(units::Quantity::percent, *m.summary.mean_humidity, system, 1).text());
    else
        t.cell("Not recorded");
}

// One row per calendar day: the day rows' table, then the stored cloud and comment.
void day_table(Html& out, const station::MonthSummary& m, const MonthDays& days) {
    const units::System u = m.summary.system;
    const std::vector<station::DayField>& fields = station::day_fields();
    std::vector<std::string> heads;  // the columns view them
    for (const station::DayField& f : fields) heads.push_back(page_head(f.heading, f.with_unit, f.quantity, u));
    std::vector<Column> cols;
    for (std::size_t k = 0; k < fields.size(); ++k) cols.push_back({fields[k].key, heads[k], fields[k].text == nullptr});
    cols.push_back({"cloud", "Cloud", false});
    cols.push_back({"comment", "Comment", false});
    HtmlTable t(out, "days", "Each day", "Day", cols);
    // On a phone a compact list under one row of heads.
    t.without_labels();
    for (const station::DayRow& d : m.days) {
        const std::string iso = station::iso_date(d.date);
        t.row({"<time datetime=\"", html_escaped(iso), "\">", d.date.day, "</time>"}, {{"data-date", iso}});
        const weather* w = d.date.day >= 1 && static_cast<std::size_t>(d.date.day) <= days.by_day.size()
                               ? days.by_day[static_cast<std::size_t>(d.date.day - 1)]
                               : nullptr;
        if (!d.kept || !w) {
            t.blank_row_cell("No record");
            continue;
        }
        for (const station::DayField& f : fields) t.cell(station::day_text(f, d, u));
        t.cell(stored_html(field_bytes(w->cloud)));
        t.cell(stored_html(field_bytes(w->comm)));
    }
    t.close();
}

}  // namespace

std::string month_page(const MonthPageInputs& in) {
    const station::Station& s = *in.days.station;
    const YearMonth ym = in.month;
    const MonthDays days = month_days(s, ym);
    const station::MonthSummary m = station::month_summary(s, ym.year, ym.month, in.units);
    Html main;
    main.reserve(48 * 1024);
    main.add({"<p>", m.summary.records, " of ", station::days_in_month(ym.year, ym.month), " days with a record.</p>\n"});

    // The figures and, beside them on a wide screen, the month against its normals.
    main += "<h2 id=\"summary\">Summary</h2>\n<div class=\"pair\">\n<div>\n";
    HtmlTable figures(main, "figures", "The month's figures", "Figure", {{"value", "Value"}});
    for (const SummaryFigure& f : summary_figures(in.units)) {
        figures.row(html_escaped(f.column.head), {{"data-key", f.column.key}});
        figures.cell(f.html(m.summary));
    }
    report_extremes(figures, m, days, m.summary.system);
    figures.close();
    main += "</div>\n<div>\n";
    normals_table(main, station::compare_month(m.summary, *in.normals, ym.month), "The month");
    main += "</div>\n</div>\n";

    main += "<h2 id=\"days\">Days</h2>\n";
    day_table(main, m, days);

    main += "<h2 id=\"charts\">Charts</h2>\n";
    const PageClimate climate = climate_of(in);
    main += no_normals_note(climate);
    main += month_range_chart(climate, m);
    main += month_rain_chart(climate, m);

    PageLink prev, next;
    auto title_of = [](YearMonth x) { return station::month_name(x.month) + " " + station::period_text(x.year); };
    if (in.prev != YearMonth{}) prev = {"../" + month_path(in.prev), title_of(in.prev)};
    if (in.next != YearMonth{}) next = {"../" + month_path(in.next), title_of(in.next)};
    const std::string title = title_of(ym);
    const Html year = html_escaped("The year " + station::period_text(ym.year));
    const Html up = "<p>" + link("../" + year_path(ym.year), year) + "</p>\n";
    return page_html(PageFrame{"../", in.name, title, prev, next, units_note(in.units)}, up + main);
}

}  // namespace nimbo
