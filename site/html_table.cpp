#include "site/html_table.hpp"

#include "site/html_text.hpp"

namespace nimbo {

HtmlTable::HtmlTable(std::string& out, std::string_view cls, std::string_view caption, std::string_view row_head,
                     std::vector<Column> cols)
    : out_(out), cols_(std::move(cols)) {
    out_ += "<table class=\"";
    out_ += cls;
    out_ += "\">\n<caption>";
    append_html_escaped(out_, caption);
    out_ += "</caption>\n<thead><tr><th scope=\"col\">";
    append_html_escaped(out_, row_head);
    out_ += "</th>";
    for (const Column& c : cols_) {
        out_ += "<th scope=\"col\">";
        append_html_escaped(out_, c.head);
        out_ += "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
}

void HtmlTable::row(std::string_view header_html, std::string_view tr_attributes) {
    if (in_row_) out_ += "</tr>\n";
    out_ += "<tr";
    out_ += tr_attributes;
    out_ += "><th scope=\"row\">";
    out_ += header_html;
    out_ += "</th>";
    in_row_ = true;
    next_ = 0;
}

void HtmlTable::open_cell() {
    const Column& c = cols_[next_ < cols_.size() ? next_ : cols_.size() - 1];
    ++next_;
    out_ += c.number ? "<td class=\"n\" data-key=\"" : "<td data-key=\"";
    out_ += c.key;
    out_ += "\" data-label=\"";
    append_html_escaped(out_, c.head);
    out_ += "\">";
}

void HtmlTable::cell(std::string_view text) {
    open_cell();
    append_html_escaped(out_, text);
    out_ += "</td>";
}

void HtmlTable::cell_html(std::string_view html) {
    open_cell();
    out_ += html;
    out_ += "</td>";
}

void HtmlTable::blank_row_cell(std::string_view text) {
    out_ += "<td class=\"blank\" colspan=\"";
    out_ += std::to_string(cols_.size());
    out_ += "\">";
    append_html_escaped(out_, text);
    out_ += "</td>";
    next_ = cols_.size();
}

void HtmlTable::close() {
    if (in_row_) out_ += "</tr>\n";
    in_row_ = false;
    out_ += "</tbody>\n</table>\n";
}

std::string hundredths_text(const std::optional<std::int64_t>& v) { return v ? station::fixed_text(*v, 2) : std::string(); }

std::string date_html(const station::Date& d) {
    std::string iso = station::iso_date(d);
    return "<time datetime=\"" + iso + "\">" + iso + "</time>";
}

std::string dated_html(const std::optional<station::DatedValue>& v, const std::string& value) {
    if (!v) return {};
    std::string out = "<span class=\"v\">" + value + "</span>";
    if (v->date) out += " " + date_html(*v->date);
    return out;
}

}  // namespace nimbo
