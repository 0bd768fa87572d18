// Tables of figures on a page: header cells with their scopes, each figure's cell labelled with
// its column's head (shown beside it where the table folds into cards on a narrow screen) and
// keyed by the name the figure has in the JSON output.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/station/summary.hpp"

namespace nimbo {

struct Column {
    std::string_view key;   // the figure's JSON name
    std::string_view head;  // plain text
    bool number = true;
};

class HtmlTable {
public:
    // Opens <table> with its caption and a head row: the row-header column's head, then cols.
    HtmlTable(std::string& out, std::string_view cls, std::string_view caption, std::string_view row_head,
              std::vector<Column> cols);
    // A row, its header cell holding html (markup already) and its attributes (after "<tr").
    void row(std::string_view header_html, std::string_view tr_attributes = {});
    // The next column's cell: its text (UTF-8, escaped here) or, with html, markup already.
    void cell(std::string_view text);
    void cell_html(std::string_view html);
    // A cell for a row without figures, across the other columns.
    void blank_row_cell(std::string_view text);
    void close();

private:
    void open_cell();
    std::string& out_;
    std::vector<Column> cols_;
    std::size_t next_ = 0;
    bool in_row_ = false;
};

// Figures as pages show them, from the station's exact units: the same text as the summaries.
std::string hundredths_text(const std::optional<std::int64_t>& v);
// "2026-12-08" as <time> markup.
std::string date_html(const station::Date& d);
// A value and its date: "56 <time ...>2026-12-08</time>", the value as shown.
std::string dated_html(const std::optional<station::DatedValue>& v, const std::string& value);

}  // namespace nimbo
