#include "site/records_rows.hpp"

#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "site/site_pages.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

std::vector<RecordRow> record_rows(const station::Records& r) {
    std::vector<RecordRow> rows;
    auto day = [&](const char* key, const char* name, const std::optional<station::DayRecord>& d, int places, const char* unit) {
        if (!d) return;
        rows.push_back({key, name, station::fixed_text(d->value, places) + unit, d->date.year, d->date.month, d->date, d->ties});
    };
    auto month = [&](const char* key, const char* name, const std::optional<station::MonthRecord>& m, int places, const char* unit) {
        if (!m) return;
        rows.push_back({key, name, station::fixed_text(m->value, places) + unit, m->year, m->month, std::nullopt, m->ties});
    };
    day("highest_high", "Highest high", r.highest_high, 0, " \xC2\xB0" "F");
    day("lowest_high", "Lowest high", r.lowest_high, 0, " \xC2\xB0" "F");
    day("highest_low", "Highest low", r.highest_low, 0, " \xC2\xB0" "F");
    day("lowest_low", "Lowest low", r.lowest_low, 0, " \xC2\xB0" "F");
    day("rain_day", "Most rain in a day", r.rain_day, 2, " in");
    day("snow_day", "Most snow in a day", r.snow_day, 2, " in");
    day("barometer_high", "Highest barometer", r.barometer_high, 2, " inHg");
    day("barometer_low", "Lowest barometer", r.barometer_low, 2, " inHg");
    month("wettest_month", "Wettest month", r.wettest_month, 2, " in");
    month("driest_month", "Driest month", r.driest_month, 2, " in");
    month("warmest_month", "Warmest month", r.warmest_month, 1, " \xC2\xB0" "F");
    month("coldest_month", "Coldest month", r.coldest_month, 1, " \xC2\xB0" "F");
    return rows;
}

void records_table(std::string& out, const std::vector<RecordRow>& rows, const std::string& caption,
                   const std::string& root, const std::vector<std::string>* of_what) {
    std::vector<Column> cols;
    if (of_what) cols.push_back({"of", "Of", false});
    cols.push_back({"value", "Value"});
    cols.push_back({"when", "When", false});
    cols.push_back({"ties", "Ties"});
    HtmlTable t(out, "records fold", caption, "Record", cols);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordRow& r = rows[i];
        t.row(html_escaped(r.name), std::string(" data-key=\"") + r.key + "\"");
        if (of_what) t.cell((*of_what)[i]);
        t.cell(r.value);
        const std::string href = root + month_path({r.year, r.month});
        if (r.date) {
            t.cell_html("<a href=\"" + href + "\">" + date_html(*r.date) + "</a>");
        } else {
            const std::string period = station::period_text(r.year, r.month);
            t.cell_html("<a href=\"" + href + "\"><time datetime=\"" + period + "\">" + period + "</time></a>");
        }
        t.cell(std::to_string(r.ties));
    }
    t.close();
}

}  // namespace nimbo
