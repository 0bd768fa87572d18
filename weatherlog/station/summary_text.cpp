// The summaries in the monthly form's layout: a heading with the period and the station, one
// row per day (or month) in fixed columns with the units in their heads, then the totals.
#include <cstdio>

#include "weatherlog/station/departures_format.hpp"
#include "weatherlog/station/summary_format.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

template <class T>
std::string opt_whole(std::optional<T> v) { return v ? std::to_string(*v) : ""; }
std::string value_of(const std::optional<DatedValue>& v, int places) { return v ? fixed_text(v->value, places) : ""; }
// The day of a dated value, as "08" within a month or "12-08" within a year.
std::string day_of(const std::optional<DatedValue>& v, bool with_month) {
    if (!v) return "";
    if (!v->date) return "--";
    char text[8];
    if (with_month) std::snprintf(text, sizeof text, "%02d-%02d", v->date->month % 100, v->date->day % 100);
    else std::snprintf(text, sizeof text, "%02d", v->date->day % 100);
    return text;
}

// The text in exactly width characters: cut or padded with blanks (UTF-8, a character whole).
std::string in_width(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t chars = 0;
    for (char c : text) {
        bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts && chars == width) break;
        chars += starts;
        out += c;
    }
    return out.append(width - chars, ' ');
}

std::string heading(const std::string& title, const std::string& station) {
    return title + "\n" + "STATION: " + station + "\n\n";
}

// The month's or year's figures below its table.
std::string totals(const Summary& s) {
    if (s.records == 0) return "No records.\n";
    std::string out;
    out += line("Mean high: %s F   Mean low: %s F   Mean: %s F", opt_fixed(s.mean_high, 1).c_str(),
                opt_fixed(s.mean_low, 1).c_str(), opt_fixed(s.mean, 1).c_str());
    out += line("Heating degree days: %s   Cooling degree days: %s (base 65 F)", opt_fixed(s.hdd, 1).c_str(),
                opt_fixed(s.cdd, 1).c_str());
    auto on = [&](const std::optional<DatedValue>& v) { return v && v->date ? iso_date(*v->date) : std::string("--"); };
    out += line("Highest: %s F on %s   Lowest: %s F on %s", value_of(s.highest, 0).c_str(), on(s.highest).c_str(),
                value_of(s.lowest, 0).c_str(), on(s.lowest).c_str());
    out += line("Days with max >= 90: %d   max <= 32: %d   min <= 32: %d   min <= 0: %d", *s.high_ge_90, *s.high_le_32,
                *s.low_le_32, *s.low_le_0);
    out += line("Total rain: %s in   Greatest day: %s in on %s", opt_fixed(s.rain, 2).c_str(),
                value_of(s.rain_most, 2).c_str(), on(s.rain_most).c_str());
    out += line("Days with rain >= 0.01: %d   >= 0.10: %d   >= 1.00: %d", *s.rain_ge_0_01, *s.rain_ge_0_10,
                *s.rain_ge_1_00);
    out += line("Total snow: %s in", opt_fixed(s.snow, 2).c_str());
    return out;
}

}  // namespace

std::string summary_text(const MonthSummary& m, const std::string& station, const Comparison* c) {
    std::string out = heading("MONTHLY CLIMATOLOGICAL SUMMARY for " + month_name(m.month, 0, true) + " " +
                                  period_text(m.year) + " (" + period_text(m.year, m.month) + ")",
                              station);
    out += line("%3s %5s %5s %5s %6s %6s %5s %5s %6s %4s %-9s %4s %4s", "", "HIGH", "LOW", "MEAN", "HEAT", "COOL", "RAIN",
                "SNOW", "BAR", "HUM", "WIND", "SPD", "CVR");
    out += line("%3s %5s %5s %5s %6s %6s %5s %5s %6s %4s %-9s %4s %4s", "DAY", "(F)", "(F)", "(F)", "DEG", "DEG", "(IN)",
                "(IN)", "(IN)", "(%)", "DIR", "MPH", "(%)");
    out += kRule + "\n";
    for (const DayRow& d : m.days) {
        if (!d.kept) {
            out += line("%3d", d.date.day);
            continue;
        }
        auto amount = [](std::optional<std::int32_t> v) { return v ? fixed_text(*v, 2) : std::string(); };
        out += line("%3d %5d %5d %5s %6s %6s %5s %5s %6s %4d %s %4d %4d", d.date.day, d.high, d.low,
                    fixed_text(d.mean, 1).c_str(), fixed_text(d.hdd, 1).c_str(), fixed_text(d.cdd, 1).c_str(),
                    amount(d.rain).c_str(), amount(d.snow).c_str(), amount(d.bar).c_str(), d.humidity, in_width(d.wind, 9).c_str(),
                    d.speed, d.cover);
    }
    out += kRule + "\n";
    const Summary& s = m.summary;
    out += line("%3s %5s %5s %5s %6s %6s %5s %5s", "", opt_fixed(s.mean_high, 1).c_str(), opt_fixed(s.mean_low, 1).c_str(),
                opt_fixed(s.mean, 1).c_str(), opt_fixed(s.hdd, 1).c_str(), opt_fixed(s.cdd, 1).c_str(),
                opt_fixed(s.rain, 2).c_str(), opt_fixed(s.snow, 2).c_str());
    out += "\n";
    out += line("Days with a record: %d of %zu", s.records, m.days.size());
    out += totals(s);
    if (c) out += departures_text(s, *c, "MONTH", month_name(m.month));
    return out;
}

std::string summary_text(const YearSummary& y, const std::string& station, const YearComparison* c) {
    std::string out = heading("ANNUAL CLIMATOLOGICAL SUMMARY for " + period_text(y.year), station);
    auto temperature_row = [&](const char* name, const Summary& s) {
        if (s.records == 0) return line("%s", name);
        return line("%-3s %5s %5s %5s %7s %6s %4s %5s %4s %5s %4s %4s %4s %4s", name, opt_fixed(s.mean_high, 1).c_str(),
                    opt_fixed(s.mean_low, 1).c_str(), opt_fixed(s.mean, 1).c_str(), opt_fixed(s.hdd, 1).c_str(),
                    opt_fixed(s.cdd, 1).c_str(), value_of(s.highest, 0).c_str(), day_of(s.highest, true).c_str(),
                    value_of(s.lowest, 0).c_str(), day_of(s.lowest, true).c_str(), opt_whole(s.high_ge_90).c_str(),
                    opt_whole(s.high_le_32).c_str(), opt_whole(s.low_le_32).c_str(), opt_whole(s.low_le_0).c_str());
    };
    out += "TEMPERATURE (F), HEATING AND COOLING DEGREE DAYS (BASE 65 F)\n";
    out += line("%-3s %5s %5s %5s %7s %6s %4s %5s %4s %5s %4s %4s %4s %4s", "", "MEAN", "MEAN", "", "HEAT", "COOL", "",
                "", "", "", "MAX", "MAX", "MIN", "MIN");
    out += line("%-3s %5s %5s %5s %7s %6s %4s %5s %4s %5s %4s %4s %4s %4s", "MO", "HIGH", "LOW", "MEAN", "DEG", "DEG",
                "HIGH", "DATE", "LOW", "DATE", ">=90", "<=32", "<=32", "<=0");
    out += kRule + "\n";
    for (const YearSummary::Month& m : y.months) out += temperature_row(month_name(m.month, 3, true).c_str(), m.summary);
    out += kRule + "\n";
    out += temperature_row("YR", y.summary);
    out += "\n";

    auto rain_row = [&](const char* name, const Summary& s) {
        if (s.records == 0) return line("%s", name);
        return line("%-3s %7s %6s %5s %6s %6s %6s %7s %5d", name, opt_fixed(s.rain, 2).c_str(),
                    value_of(s.rain_most, 2).c_str(), day_of(s.rain_most, true).c_str(), opt_whole(s.rain_ge_0_01).c_str(),
                    opt_whole(s.rain_ge_0_10).c_str(), opt_whole(s.rain_ge_1_00).c_str(), opt_fixed(s.snow, 2).c_str(),
                    s.records);
    };
    out += "PRECIPITATION (IN)\n";
    out += line("%-3s %7s %6s %5s %6s %6s %6s %7s %5s", "", "RAIN", "MAX", "", "DAYS", "DAYS", "DAYS", "SNOW", "DAYS");
    out += line("%-3s %7s %6s %5s %6s %6s %6s %7s %5s", "MO", "TOTAL", "DAY", "DATE", ">=.01", ">=.10", ">=1.00", "TOTAL",
                "REC");
    out += kRule + "\n";
    for (const YearSummary::Month& m : y.months) out += rain_row(month_name(m.month, 3, true).c_str(), m.summary);
    out += kRule + "\n";
    out += rain_row("YR", y.summary);
    if (c) out += departures_text(y.summary, c->year, "YEAR", "") + month_departures_text(y, *c);
    return out;
}

}  // namespace nimbo::station
