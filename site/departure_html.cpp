/*
 * Renders how far a period's figures lie from normal, as inline spans and as a whole table. For
 * one field, departure_html takes the difference from station::departure and adds the sign and
 * class. normals_table walks station::climate_fields() and calls it for the last cell of each row.
 */
#include "site/departure_html.hpp"

#include <string>

#include "site/html_table.hpp"
#include "site/summary_figures.hpp"

namespace nimbo {

Html departure_html(const station::Comparison& c, const station::ClimateField& f) {
    const std::optional<units::Shown> d = station::departure(c, f);
    if (!d) return {};
    const bool temperature = f.quantity == units::Quantity::temperature;
    Html out("<span class=\"dep");
    if (temperature && d->steps > 0) out += " warm";
    if (temperature && d->steps < 0) out += " cool";
    out += "\">";
    std::string text = d->text();
    // The sign follows steps, the same number that chose the class. A negative text must begin
    // with a one-byte hyphen, because substr(1) drops it: "-1.0" becomes "1.0" behind U+2212.
    if (d->steps > 0) text = "+" + text;
    else if (d->steps < 0) text = "\xE2\x88\x92" + text.substr(1);  // a minus sign
    else text = "\xC2\xB1" + text;
    out.text(text);
    return std::move(out += "</span>");
}

const station::ClimateField* climate_field(std::string_view key) {
    for (const station::ClimateField& f : station::climate_fields())
        if (key == f.key) return &f;
    return nullptr;
}

void normals_table(Html& out, const station::Comparison& c, std::string_view what) {
    bool any = false;
    for (const station::ClimateField& f : station::climate_fields()) any = any || (c.normal.*f.figure).has_value();
    // Nothing is written without a normal or a period, and the period is dereferenced in the
    // caption below.
    if (!any || !c.period) return;
    const std::string caption = std::string(what) + " against normal (" + station::normals_period_text(*c.period) + ", " +
                                std::to_string(c.years) + " years)";
    HtmlTable t(out, "normals", caption, "Figure", {{"value", "Value"}, {"normal", "Normal"}, {"departure", "Departure"}});
    for (const station::ClimateField& f : station::climate_fields()) {
        const std::vector<SummaryFigure> figure = summary_figures(c.system, {f.key});
        t.row(html_escaped(figure.empty() ? std::string(f.key) : std::string(figure[0].column.head)), {{"data-key", f.key}});
        const auto& v = c.value.*f.figure;
        const auto& n = c.normal.*f.figure;
        // A missing figure still gets an empty cell, since cells take their columns by order.
        t.cell(v ? station::shown(f, *v, c.system).text() : std::string());
        t.cell(n ? station::shown(f, *n, c.system).text() : std::string());
        t.cell(departure_html(c, f));
    }
    t.close();
}

}  // namespace nimbo
