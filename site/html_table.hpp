// Tables of figures on a page: header cells with their scopes, each figure's cell labelled with
// its column's head (shown beside it where the table folds into cards on a narrow screen) and
// keyed by the name the figure has in the JSON output.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/html_text.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

struct Column {
    std::string_view key;   // the figure's JSON name
    std::string_view head;  // plain text
    bool number = true;
};

// An attribute of a row: its name as written in the source, its value text (escaped).
struct Attribute {
    Html::Literal name;
    std::string_view value;
};

class HtmlTable {
public:
    // Opens <table> with its classes, its caption and a head row: the row-header column's head,
    // then cols. The texts are escaped.
    HtmlTable(Html& out, Html::Literal cls, std::string_view caption, std::string_view row_head, std::vector<Column> cols);
    // A row, its header cell holding the markup given, with its attributes.
    void row(const Html& header, std::initializer_list<Attribute> attributes = {});
    // The next column's cell: its text (UTF-8, escaped here) or markup.
    void cell(std::string_view text);
    void cell(const Html& markup);
    // A cell for a row without figures, across the other columns.
    void blank_row_cell(std::string_view text);
    void close();
    // Cells without their column's head as a label, for a table that never folds into cards.
    void without_labels() { labels_ = false; }

private:
    void open_cell();
    Html& out_;
    std::vector<Column> cols_;
    std::size_t next_ = 0;
    bool in_row_ = false;
    bool labels_ = true;
};

// "2026-12-08" as <time> markup.
Html date_html(const station::Date& d);
// A value and its date: "56 <time ...>2026-12-08</time>", the value (text) as shown.
Html dated_html(const std::optional<station::DatedValue>& v, const std::string& value);

}  // namespace nimbo
