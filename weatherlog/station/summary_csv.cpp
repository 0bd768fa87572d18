/*
 * Writes a summary as CSV: a header line, then one line per day of a month or per month of a year.
 * Row joins the fields with commas, and the month rows and their header both run through
 * summary_fields(), so a figure added there appears in both. Neither table ends with a totals
 * line.
 */
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

// The day columns are written by hand in summary_csv below, so a change here needs the same change
// there, including its count of 12 empty fields.
constexpr const char* kDayHeader = "date,high,low,mean,hdd,cdd,rain,snow,barometer,humidity,wind,speed,cover";

class Row {
public:
    Row& add(std::string field) {
        // A flag rather than a test for empty text_, since an empty first field must still be
        // followed by a comma.
        if (!first_) text_ += ',';
        first_ = false;
        text_ += field;
        return *this;
    }
    Row& fixed(std::optional<std::int64_t> v, int places) { return add(v ? fixed_text(*v, places) : ""); }
    Row& dated(const std::optional<DatedValue>& v, int places) {
        // Two fields are added in every case, to keep later columns in place: a dry month gives
        // "0.00" and an empty date, an absent figure two empty fields.
        fixed(v ? std::optional(v->value) : std::nullopt, places);
        return add(v && v->date ? iso_date(*v->date) : "");
    }
    std::string line(std::string_view end) const { return text_ + std::string(end); }

private:
    std::string text_;
    bool first_ = true;
};

// The summary's fields, a dated one as two columns: NAME and NAME_date.
std::string summary_header() {
    Row r;
    for (const SummaryField& f : summary_fields()) {
        r.add(f.key);
        if (f.dated) r.add(std::string(f.key) + "_date");
    }
    return r.line("");
}

void add_summary(Row& r, const Summary& s) {
    for (const SummaryField& f : summary_fields()) {
        std::optional<DatedValue> v = f.of(s);
        if (f.dated) r.dated(v, f.places);
        else r.fixed(v ? std::optional(v->value) : std::nullopt, f.places);
    }
}

}  // namespace

std::string summary_csv(const MonthSummary& m, std::string_view line_end) {
    std::string out = std::string(kDayHeader) + std::string(line_end);
    for (const DayRow& d : m.days) {
        Row r;
        r.add(iso_date(d.date));
        if (d.kept) {
            auto amount = [](std::optional<std::int32_t> v) { return v ? std::optional<std::int64_t>(*v) : std::nullopt; };
            r.add(std::to_string(d.high)).add(std::to_string(d.low)).fixed(d.mean, 1).fixed(d.hdd, 1).fixed(d.cdd, 1);
            r.fixed(amount(d.rain), 2).fixed(amount(d.snow), 2).fixed(amount(d.bar), 2);
            // The wind is the one free text in the row, so it alone goes through csv_field; the
            // rest are numbers and dates without commas.
            r.add(std::to_string(d.humidity)).add(csv_field(d.wind)).add(std::to_string(d.speed)).add(std::to_string(d.cover));
        } else {
            for (int k = 0; k < 12; ++k) r.add("");
        }
        out += r.line(line_end);
    }
    return out;
}

std::string summary_csv(const YearSummary& y, std::string_view line_end) {
    std::string out = "period," + summary_header() + std::string(line_end);
    for (const YearSummary::Month& m : y.months) {
        Row r;
        r.add(period_text(y.year, m.month));
        add_summary(r, m.summary);
        out += r.line(line_end);
    }
    return out;
}

}  // namespace nimbo::station
