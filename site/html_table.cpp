/*
 * Writes a table piece by piece straight into the caller's Html, which must outlive the HtmlTable.
 * The constructor writes everything up to the open body, each row ends the one before it, and
 * cells take the columns in turn. close() ends the last row and the table, so it must come after
 * the final cell.
 */
#include "site/html_table.hpp"

namespace nimbo {

HtmlTable::HtmlTable(Html& out, Html::Literal cls, std::string_view caption, std::string_view row_head,
                     std::vector<Column> cols)
    : out_(out), cols_(std::move(cols)) {
    out_ += "<table class=\"";
    out_ += cls;
    out_ += "\">\n<caption>";
    out_.text(caption);
    out_ += "</caption>\n<thead><tr><th scope=\"col\">";
    out_.text(row_head);
    out_ += "</th>";
    for (const Column& c : cols_) {
        out_ += "<th scope=\"col\">";
        out_.text(c.head);
        out_ += "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
}

void HtmlTable::row(const Html& header, std::initializer_list<Attribute> attributes) {
    if (in_row_) out_ += "</tr>\n";
    out_ += "<tr";
    for (const Attribute& a : attributes) {
        out_ += " ";
        out_ += a.name;
        out_ += "=\"";
        out_.text(a.value);
        out_ += "\"";
    }
    // The first literal also ends the <tr> tag, so the attributes have to be written before it.
    out_.add({"><th scope=\"row\">", header, "</th>"});
    in_row_ = true;
    next_ = 0;
}

void HtmlTable::open_cell() {
    // Cells past the last column reuse its key and head: with three columns, a fourth cell takes
    // index 2. At least one column is needed, as size() - 1 would wrap.
    const Column& c = cols_[next_ < cols_.size() ? next_ : cols_.size() - 1];
    ++next_;
    if (c.number) out_ += "<td class=\"n\" data-key=\"";
    else out_ += "<td data-key=\"";
    out_.text(c.key);
    if (labels_) {
        out_ += "\" data-label=\"";
        out_.text(c.head);
    }
    out_ += "\">";
}

void HtmlTable::cell(std::string_view text) {
    open_cell();
    out_.text(text);
    out_ += "</td>";
}

void HtmlTable::cell(const Html& markup) {
    open_cell();
    out_ += markup;
    out_ += "</td>";
}

void HtmlTable::blank_row_cell(std::string_view text) {
    out_ += "<td class=\"blank\" colspan=\"";
    // Spans the columns after the row header, which cols_ does not count.
    out_.add({static_cast<std::int64_t>(cols_.size())});
    out_ += "\">";
    out_.text(text);
    out_ += "</td>";
    next_ = cols_.size();
}

void HtmlTable::close() {
    if (in_row_) out_ += "</tr>\n";
    in_row_ = false;
    out_ += "</tbody>\n</table>\n";
}


Html date_html(const station::Date& d) {
    const std::string iso = station::iso_date(d);
    Html out("<time datetime=\"");
    out.text(iso);
    out += "\">";
    out.text(iso);
    return std::move(out += "</time>");
}

Html dated_html(const std::optional<station::DatedValue>& v, const std::string& value) {
    // The value text is ignored when there is no dated value.
    if (!v) return {};
    Html out("<span class=\"v\">");
    out.text(value);
    out += "</span>";
    if (v->date) out.add({" ", date_html(*v->date)});
    return out;
}

}  // namespace nimbo
