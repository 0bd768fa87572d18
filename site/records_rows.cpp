/*
 * Collects the records a station holds as rows of ready text, and sets such rows out as an HTML
 * table. record_rows settles units and wording, so records_table works from the rows alone, with
 * root put before each link to a month's page.
 */
#include "site/records_rows.hpp"

#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "site/site_pages.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

namespace {
std::string unit_text(units::Quantity q, units::System system) { return std::string(" ") + units::shown_unit(q, system).page_label; }
}  // namespace

std::vector<RecordRow> record_rows(const station::Records& r, units::System system) {
    std::vector<RecordRow> rows;
    // A kind with no record held gives no row, so there may be fewer rows than kinds; they keep
    // the order of record_kinds.
    for (const station::RecordKind& k : station::record_kinds())
        if (std::optional<station::HeldRecord> h = station::held(r, k))
            rows.push_back({k.key, k.name, station::shown(k, *h, system).text() + unit_text(k.quantity, system), h->year, h->month,
                            h->date, h->ties});
    return rows;
}

void records_table(Html& out, const std::vector<RecordRow>& rows, const std::string& caption,
                   const std::string& root, const std::vector<std::string>* of_what) {
    std::vector<Column> cols;
    if (of_what) cols.push_back({"of", "Of", false});
    cols.push_back({"value", "Value"});
    cols.push_back({"when", "When", false});
    cols.push_back({"ties", "Ties"});
    HtmlTable t(out, "records fold", caption, "Record", cols);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordRow& r = rows[i];
        t.row(html_escaped(r.name), {{"data-key", r.key}});
        // of_what runs parallel to rows and is read by the same index without a check, so it needs
        // at least as many entries. Its column and its cells appear together or not at all.
        if (of_what) t.cell((*of_what)[i]);
        t.cell(r.value);
        const std::string href = root + month_path({r.year, r.month});
        if (r.date) {
            t.cell(link(href, date_html(*r.date)));
        } else {
            const Html period = html_escaped(station::period_text(r.year, r.month));
            t.cell(link(href, {"<time datetime=\"", period, "\">", period, "</time>"}));
        }
        t.cell(std::to_string(r.ties));
    }
    t.close();
}

}  // namespace nimbo
