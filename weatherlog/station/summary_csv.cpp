/*
 * Writes a month as one CSV row per calendar day, or a year as one row per month. The header and
 * the rows loop over the same field tables, which keeps the columns aligned, so an absent value
 * still has to add its empty field. Row only joins fields with commas; quoting is left to whoever
 * adds them.
 */
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

class Row {
public:
    Row& add(std::string field) {
        // A flag rather than a test for empty text_, because an empty first field still needs a
        // comma after it.
        if (!first_) text_ += ',';
        first_ = false;
        text_ += field;
        return *this;
    }
    std::string line(std::string_view end) const { return text_ + std::string(end); }

private:
    std::string text_;
    bool first_ = true;
};

// A column's head: its key in US units (as the JSON names it); in metric its heading and unit,
// "High C", "Rain mm".
std::string head(const char* key, const char* heading, units::Quantity q, units::System system) {
    if (system == units::System::us) return key;
    std::string label = units::shown_unit(q, system).label;
    // Without a unit label the heading stands alone, with no trailing space.
    return csv_field(label.empty() ? std::string(heading) : std::string(heading) + " " + label);
}

// The summary's fields, a dated one as two columns: NAME and NAME_date ("Highest date").
std::string summary_header(units::System system) {
    Row r;
    for (const SummaryField& f : summary_fields(system)) {
        r.add(head(f.key, f.heading, f.quantity, system));
        if (f.dated)
            r.add(system == units::System::us ? std::string(f.key) + "_date" : csv_field(std::string(f.heading) + " date"));
    }
    // No line end, as the caller puts the period column before this text and the line end after
    // it.
    return r.line("");
}

void add_summary(Row& r, const Summary& s) {
    for (const SummaryField& f : summary_fields(s.system)) {
        std::optional<DatedValue> v = f.of(s);
        r.add(v ? shown(f, *v, s.system).text() : "");
        // Must add a field even when there is no date, to match the second column that
        // summary_header gives a dated figure.
        if (f.dated) r.add(v && v->date ? iso_date(*v->date) : "");
    }
}

}  // namespace

std::string summary_csv(const MonthSummary& m, std::string_view line_end) {
    const units::System system = m.summary.system;
    Row header;
    header.add(system == units::System::us ? "date" : "Date");
    for (const DayField& f : day_fields()) header.add(head(f.key, f.heading, f.quantity, system));
    std::string out = header.line(line_end);
    for (const DayRow& d : m.days) {
        Row r;
        r.add(iso_date(d.date));
        // Only text columns are passed through csv_field; the numeric ones are added as formatted.
        for (const DayField& f : day_fields()) r.add(f.text ? csv_field(day_text(f, d, system)) : day_text(f, d, system));
        out += r.line(line_end);
    }
    return out;
}

std::string summary_csv(const YearSummary& y, std::string_view line_end) {
    const units::System system = y.summary.system;
    std::string out = (system == units::System::us ? "period," : "Period,") + summary_header(system) + std::string(line_end);
    for (const YearSummary::Month& m : y.months) {
        Row r;
        r.add(period_text(y.year, m.month));
        add_summary(r, m.summary);
        out += r.line(line_end);
    }
    return out;
}

}  // namespace nimbo::station
