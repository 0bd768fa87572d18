/*
 * Pairs each summary field of the station with a table head, so that a table's columns and cells
 * come from one list. The lists for both unit systems are built together on first use and kept for
 * the program's life. Picking figures by key copies entries out of them, and columns_of takes the
 * heads for an HtmlTable.
 */
#include "site/summary_figures.hpp"

#include <deque>

#include "site/html_text.hpp"

namespace nimbo {

Html SummaryFigure::html(const station::Summary& s) const {
    std::optional<station::DatedValue> v = field->of(s);
    std::string value = v ? station::shown(*field, *v, s.system).text() : std::string();
    if (field->dated) return dated_html(v, value);
    return html_escaped(value);
}

std::string page_head(const char* heading, bool with_unit, units::Quantity q, units::System system) {
    return with_unit ? std::string(heading) + " " + units::shown_unit(q, system).page_label : std::string(heading);
}

const std::vector<SummaryFigure>& summary_figures(units::System system) {
    // The heads live as long as the figures that view them.
    static std::deque<std::string> heads;
    auto figures_of = [](units::System u) {
        std::vector<SummaryFigure> figures;
        for (const station::SummaryField& f : station::summary_fields(u)) {
            // A deque leaves its strings in place as it grows, so the columns' views of them stay
            // good; a vector could move them.
            heads.push_back(page_head(f.heading, f.with_unit, f.quantity, u));
            figures.push_back({{f.key, heads.back()}, &f});
        }
        return figures;
    };
    static const std::vector<SummaryFigure> kUs = figures_of(units::System::us), kMetric = figures_of(units::System::metric);
    return system == units::System::us ? kUs : kMetric;
}

// A key that no figure has is passed over, so the result can be shorter than keys.
std::vector<SummaryFigure> summary_figures(units::System system, const std::vector<std::string_view>& keys) {
    std::vector<SummaryFigure> out;
    for (std::string_view k : keys)
        for (const SummaryFigure& f : summary_figures(system))
            if (f.column.key == k) out.push_back(f);
    return out;
}

std::vector<Column> columns_of(const std::vector<SummaryFigure>& figures) {
    std::vector<Column> cols;
    for (const SummaryFigure& f : figures) cols.push_back(f.column);
    return cols;
}

}  // namespace nimbo
