// The summaries in the monthly form's layout: a heading with the period and the station, one
// row per day (or month) in fixed columns with the units in their heads, then the totals. Every
// line stays within 80 columns in either unit system.
#include <cctype>
#include <cstdio>

#include "platform/core/utf8.hpp"
#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/summary_format.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

using units::System;

const char* label(units::Quantity q, System s) { return units::shown_unit(q, s).label; }

// A figure of the summary by its key, as shown; "" when absent.
std::string figure(const Summary& s, std::string_view key) {
    // An unknown key and a figure without a value both come back as "", so a misspelt key shows up
    // as a blank cell and not as an error. The key must match an entry of summary_fields exactly.
    for (const SummaryField& f : summary_fields(s.system))
        if (key == f.key) {
            std::optional<DatedValue> v = f.of(s);
            return v ? shown(f, *v, s.system).text() : "";
        }
    return "";
}
// The date of a dated figure: "2026-12-08", "--" when no day holds it.
std::string figure_date(const std::optional<DatedValue>& v) { return v && v->date ? iso_date(*v->date) : "--"; }
template <class T>
std::string opt_whole(std::optional<T> v) { return v ? std::to_string(*v) : ""; }
// The day of a dated value, as "08" within a month or "12-08" within a year.
std::string day_of(const std::optional<DatedValue>& v, bool with_month) {
    // A missing value gives a blank cell, while a value without a date gives "--", so the reader
    // can tell the two apart.
    if (!v) return "";
    if (!v->date) return "--";
    char text[8];
    // The remainders keep both numbers to two digits, so "12-08" with its closing zero takes 6 of
    // the 8 bytes, and no odd date can outgrow the buffer.
    if (with_month) std::snprintf(text, sizeof text, "%02d-%02d", v->date->month % 100, v->date->day % 100);
    else std::snprintf(text, sizeof text, "%02d", v->date->day % 100);
    return text;
}

// Cells in fixed columns, one blank between them: right-aligned, or left-aligned in exactly
// their width (the wind, whose text is UTF-8).
class Cells {
public:
    // The width is a minimum counted in bytes. A text longer than its width is not cut and pushes
    // the rest of the line to the right, and a multi-byte character gets too little padding. The
    // buffer ends a cell at 63 bytes.
    Cells& right(const std::string& text, int width) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%*s", width, text.c_str());
        return add(cell);
    }
    Cells& left(const std::string& text, int width) { return add(utf8_in_width(text, static_cast<std::size_t>(width))); }
    // The line without blanks at its end (a blank figure at the end leaves none), with a newline.
    std::string line() const {
        std::string out = text_;
        // For a line of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0,
        // so the erase empties the line.
        out.erase(out.find_last_not_of(' ') + 1);
        return out + "\n";
    }

private:
    // The separator goes before a cell, not after it, and a flag marks the first cell, so an empty
    // first cell still gets its blank after it. Returning the object lets calls be chained.
    Cells& add(const std::string& cell) {
        if (!first_) text_ += ' ';
        first_ = false;
        text_ += cell;
        return *this;
    }
    std::string text_;
    bool first_ = true;
};

std::string heading(const std::string& title, const std::string& station) {
    // station_line ends its own line, so the newline added here makes the blank line below the
    // heading.
    return title + "\n" + station_line(station) + "\n";
}

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // cast to unsigned char. The change goes byte by byte and so suits ASCII letters.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The month's or year's figures below its table.
std::string totals(const Summary& s) {
    if (s.records == 0) return "No records.\n";
    const System u = s.system;
    const units::Thresholds& t = units::thresholds(u);
    const char* deg = label(units::Quantity::temperature, u);
    const char* rain = label(units::Quantity::rain, u);
    std::string out;
    // line hands its arguments straight to snprintf, which cannot take a std::string, so figures
    // go in as c_str(). The temporary strings live until the whole statement ends, which is long
    // enough for the call.
    out += line("Mean high: %s %s   Mean low: %s %s   Mean: %s %s", figure(s, "mean_high").c_str(), deg,
                figure(s, "mean_low").c_str(), deg, figure(s, "mean").c_str(), deg);
    out += line("Heating degree days: %s   Cooling degree days: %s (base %s)", figure(s, "hdd").c_str(),
                figure(s, "cdd").c_str(), t.base_text);
    out += line("Highest: %s %s on %s   Lowest: %s %s on %s", figure(s, "highest").c_str(), deg,
                figure_date(s.highest).c_str(), figure(s, "lowest").c_str(), deg, figure_date(s.lowest).c_str());
    // Rules and days run in parallel: days[k] is the count for rules[k], so days needs at least as
    // many entries as rules. A count without a value leaves nothing after its colon.
    auto counted = [](const auto& rules, const auto& days) {
        std::string text = "Days with ";
        for (std::size_t k = 0; k < rules.size(); ++k)
            text += (k ? "   " : "") + std::string(rules[k].text) + ": " + opt_whole(days[k]);
        return text + "\n";
    };
    out += counted(t.temperature, s.temperature_days);
    out += line("Total rain: %s %s   Greatest day: %s %s on %s", figure(s, "rain").c_str(), rain,
                figure(s, "rain_most").c_str(), rain, figure_date(s.rain_most).c_str());
    out += counted(t.rain, s.rain_days);
    out += line("Total snow: %s %s", figure(s, "snow").c_str(), label(units::Quantity::snow, u));
    return out;
}

// The width of each column of day_fields() in the day table.
constexpr int kDayWidths[] = {5, 5, 5, 6, 6, 5, 5, 6, 4, 9, 4, 4};

// A column's second head line: its own, or its unit's label in capitals, in brackets where they fit.
std::string unit_head(const DayField& f, int width, System s) {
    if (*f.head2) return f.head2;
    std::string l = upper(label(f.quantity, s));
    // The brackets need two columns more than the label: three letters fit a width of 5 as
    // "(ABC)", but in a width of 4 they stand bare.
    return static_cast<int>(l.size()) + 2 <= width ? "(" + l + ")" : l;
}

}  // namespace

std::string summary_text(const MonthSummary& m, const std::string& station, const Comparison* c) {
    const System u = m.summary.system;
    const std::vector<DayField>& fields = day_fields();
    // The twelve widths add up to 64; with 3 for the day and twelve separating blanks a row takes
    // 79 columns, the length of kRule. A wider column must take its room from another.
    static_assert(std::size(kDayWidths) == 12);
    std::string out = heading("MONTHLY CLIMATOLOGICAL SUMMARY for " + month_name(m.month, 0, true) + " " +
                                  period_text(m.year) + " (" + period_text(m.year, m.month) + ")",
                              station);
    Cells head1, head2;
    head1.right("", 3);
    head2.right("DAY", 3);
    // The loop stops at the shorter of the two lists, so a field without a width is left out, here
    // and in the rows below.
    for (std::size_t k = 0; k < fields.size() && k < std::size(kDayWidths); ++k) {
        // The heads take the same side as the figures under them: left for text fields, right for
        // the others.
        if (fields[k].text) {
            head1.left(fields[k].head, kDayWidths[k]);
            head2.left(unit_head(fields[k], kDayWidths[k], u), kDayWidths[k]);
        } else {
            head1.right(fields[k].head, kDayWidths[k]);
            head2.right(unit_head(fields[k], kDayWidths[k], u), kDayWidths[k]);
        }
    }
    out += head1.line() + head2.line();
    out += kRule + "\n";
    for (const DayRow& d : m.days) {
        Cells row;
        row.right(std::to_string(d.date.day), 3);
        // A day that is not kept still gets its row, with the day number alone.
        if (d.kept)
            for (std::size_t k = 0; k < fields.size() && k < std::size(kDayWidths); ++k) {
                if (fields[k].text) row.left(day_text(fields[k], d, u), kDayWidths[k]);
                else row.right(day_text(fields[k], d, u), kDayWidths[k]);
            }
        out += row.line();
    }
    out += kRule + "\n";
    const Summary& s = m.summary;
    // These widths repeat the day column and the first seven of kDayWidths, so the month's figures
    // stand under the day table's columns. Change both together.
    out += line("%3s %5s %5s %5s %6s %6s %5s %5s", "", figure(s, "mean_high").c_str(), figure(s, "mean_low").c_str(),
                figure(s, "mean").c_str(), figure(s, "hdd").c_str(), figure(s, "cdd").c_str(), figure(s, "rain").c_str(),
                figure(s, "snow").c_str());
    out += "\n";
    out += line("Days with a record: %d of %zu", s.records, m.days.size());
    out += totals(s);
    if (c) out += departures_text(*c, "MONTH", month_name(m.month));
    return out;
}

std::string summary_text(const YearSummary& y, const std::string& station, const YearComparison* c) {
    const System u = y.summary.system;
    const units::Thresholds& t = units::thresholds(u);
    std::string out = heading("ANNUAL CLIMATOLOGICAL SUMMARY for " + period_text(y.year), station);
    // In metric the extremes have a tenth and take a column more, which the heating degree days give.
    const int heat = u == System::us ? 7 : 6, extreme = u == System::us ? 4 : 5;
    // With the separating blanks, the cells before the day counts take 58 columns in US units and
    // 59 in metric. Each count adds 5, so four counts reach 78 and 79.
    auto temperature_row = [&](const std::string& name, const Summary& s) {
        if (s.records == 0) return line("%s", name.c_str());
        // This c hides the comparison parameter of the same name inside the lambda.
        Cells c;
        c.left(name, 3).right(figure(s, "mean_high"), 5).right(figure(s, "mean_low"), 5).right(figure(s, "mean"), 5);
        c.right(figure(s, "hdd"), heat).right(figure(s, "cdd"), 6);
        c.right(figure(s, "highest"), extreme).right(day_of(s.highest, true), 5);
        c.right(figure(s, "lowest"), extreme).right(day_of(s.lowest, true), 5);
        for (const std::optional<int>& n : s.temperature_days) c.right(opt_whole(n), 4);
        return c.line();
    };
    out += "TEMPERATURE (" + upper(label(units::Quantity::temperature, u)) + "), HEATING AND COOLING DEGREE DAYS (BASE " +
           t.base_text + ")\n";
    Cells head1, head2;
    head1.left("", 3).right("MEAN", 5).right("MEAN", 5).right("", 5).right("HEAT", heat).right("COOL", 6);
    head1.right("", extreme).right("", 5).right("", extreme).right("", 5);
    head2.left("MO", 3).right("HIGH", 5).right("LOW", 5).right("MEAN", 5).right("DEG", heat).right("DEG", 6);
    head2.right("HIGH", extreme).right("DATE", 5).right("LOW", extreme).right("DATE", 5);
    // One head per rule, in the order of t.temperature; the rows print temperature_days in their
    // own order, so the two must agree for counts to stand under their heads.
    for (const units::CountRule& r : t.temperature) {
        head1.right(r.reading == units::Reading::high ? "MAX" : "MIN", 4);
        head2.right(r.head, 4);
    }
    out += head1.line() + head2.line();
    out += kRule + "\n";
    for (const YearSummary::Month& m : y.months) out += temperature_row(month_name(m.month, 3, true), m.summary);
    out += kRule + "\n";
    // The year goes through the same lambda as the months, which keeps its figures in their
    // columns.
    out += temperature_row("YR", y.summary);
    out += "\n";

    auto rain_row = [&](const std::string& name, const Summary& s) {
        if (s.records == 0) return line("%s", name.c_str());
        Cells c;
        c.left(name, 3).right(figure(s, "rain"), 7).right(figure(s, "rain_most"), 6).right(day_of(s.rain_most, true), 5);
        for (const std::optional<int>& n : s.rain_days) c.right(opt_whole(n), 6);
        c.right(figure(s, "snow"), 7).right(std::to_string(s.records), 5);
        return c.line();
    };
    std::string rain = upper(label(units::Quantity::rain, u)), snow = upper(label(units::Quantity::snow, u));
    // The unit is named once when rain and snow share it; labels "MM" and "CM" would give "(RAIN
    // MM, SNOW CM)".
    out += "PRECIPITATION (" + (rain == snow ? rain : "RAIN " + rain + ", SNOW " + snow) + ")\n";
    Cells head3, head4;
    head3.left("", 3).right("RAIN", 7).right("MAX", 6).right("", 5);
    head4.left("MO", 3).right("TOTAL", 7).right("DAY", 6).right("DATE", 5);
    for (const units::CountRule& r : t.rain) {
        head3.right("DAYS", 6);
        head4.right(r.head, 6);
    }
    head3.right("SNOW", 7).right("DAYS", 5);
    head4.right("TOTAL", 7).right("REC", 5);
    out += head3.line() + head4.line();
    out += kRule + "\n";
    for (const YearSummary::Month& m : y.months) out += rain_row(month_name(m.month, 3, true), m.summary);
    out += kRule + "\n";
    out += rain_row("YR", y.summary);
    // Without a comparison the text ends at the year's row; with one, the year's departures come
    // before the months'.
    if (c) out += departures_text(c->year, "YEAR", "") + month_departures_text(*c);
    return out;
}

}  // namespace nimbo::station
