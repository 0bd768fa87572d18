// The normals in the summaries' layout: the period and where it came from, a table of the
// months' temperatures and degree days and one of their precipitation, each with the years its
// normals rest on and the year's below, then one row per calendar day.
#include "weatherlog/station/normals_format.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

std::string source_text(const PeriodChoice& c) {
    const std::string standard = std::to_string(kStandardYears) + "-year period ending in a year divisible by 10";
    switch (c.source) {
    case PeriodSource::given: return "The period asked for.";
    case PeriodSource::settings: return "The period of the station's settings.";
    case PeriodSource::standard:
        return "The latest " + standard + " with " + std::to_string(kLeastYears) + " or more\nyears of records.";
    case PeriodSource::all_years: break;
    }
    return "All the station's years: no " + standard + "\nhas " + std::to_string(kLeastYears) + " years of records.";
}

// The months' rows and the year's, as row(name, normal) forms them.
template <class Row>
std::string rows(const Normals& n, Row row) {
    std::string out = kRule + "\n";
    for (const MonthNormal& m : n.months) out += row(month_name(m.month, 3, true).c_str(), m);
    out += kRule + "\n";
    return out + row("YR", year_normal(n));
}

}  // namespace

std::string normals_text(const Normals& n, const std::string& station) {
    const std::optional<NormalsPeriod>& p = n.choice.period;
    std::string out = "CLIMATE NORMALS " + (p ? normals_period_text(*p) : std::string("(no records)")) + "\n";
    out += "STATION: " + station + "\n";
    if (!p) return out;
    out += source_text(n.choice) + "\n";
    out += "A month counts when at most " + std::to_string(kMostMissingDays) + " of its days lack a record, at most " +
           std::to_string(kMostMissingRun) + " in a row;\n";
    out += "a normal is the mean of at least " + std::to_string(kLeastYears) + " counting years (YRS); day counts in tenths.\n\n";

    // The day counts in day_count_fields() order: >= 90, <= 32, <= 32 (low), <= 0, then the rain's.
    auto count = [](const MonthNormal& m, std::size_t k) { return opt_fixed(k < m.counts.size() ? m.counts[k] : std::nullopt, 1); };
    out += "TEMPERATURE (F), HEATING AND COOLING DEGREE DAYS (BASE 65 F)\n";
    const char* temperature = "%-3s %4s %5s %5s %5s %7s %6s %5s %5s %5s %5s";
    out += line(temperature, "", "", "MEAN", "MEAN", "", "HEAT", "COOL", "MAX", "MAX", "MIN", "MIN");
    out += line(temperature, "MO", "YRS", "HIGH", "LOW", "MEAN", "DEG", "DEG", ">=90", "<=32", "<=32", "<=0");
    out += rows(n, [&](const char* name, const MonthNormal& m) {
        const ClimateFigures& f = m.figures;
        return line(temperature, name, std::to_string(m.years).c_str(), opt_fixed(f.mean_high, 1).c_str(), opt_fixed(f.mean_low, 1).c_str(),
                    opt_fixed(f.mean, 1).c_str(), opt_fixed(f.hdd, 1).c_str(), opt_fixed(f.cdd, 1).c_str(), count(m, 0).c_str(),
                    count(m, 1).c_str(), count(m, 2).c_str(), count(m, 3).c_str());
    });
    out += "\nPRECIPITATION (IN)\n";
    const char* precipitation = "%-3s %4s %7s %6s %6s %6s %7s";
    out += line(precipitation, "", "", "RAIN", "DAYS", "DAYS", "DAYS", "SNOW");
    out += line(precipitation, "MO", "YRS", "TOTAL", ">=.01", ">=.10", ">=1.00", "TOTAL");
    out += rows(n, [&](const char* name, const MonthNormal& m) {
        return line(precipitation, name, std::to_string(m.years).c_str(), opt_fixed(m.figures.rain, 2).c_str(), count(m, 4).c_str(),
                    count(m, 5).c_str(), count(m, 6).c_str(), opt_fixed(m.figures.snow, 2).c_str());
    });

    out += "\nDAILY NORMALS (a day's are there when all twelve months have their normal)\n";
    const char* day = "%-5s %6s %6s %6s";
    out += line(day, "DATE", "HIGH", "LOW", "RAIN");
    out += line(day, "", "(F)", "(F)", "(IN)");
    out += kRule + "\n";
    for (const DayNormal& d : n.days)
        out += line(day, month_day_text(d.date).c_str(), opt_fixed(d.high, 1).c_str(), opt_fixed(d.low, 1).c_str(),
                    opt_fixed(d.rain, 2).c_str());
    return out;
}

}  // namespace nimbo::station
