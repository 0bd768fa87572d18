// The normals in the summaries' layout: the period and where it came from, a table of the
// months' temperatures and degree days and one of their precipitation, each with the years its
// normals rest on and the year's below, then one row per calendar day.
#include <cctype>

#include "weatherlog/station/normals_format.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

// The line breaks inside the longer sentences hold the text within 80 columns; a longer wording or
// constant may need them moved.
std::string source_text(const PeriodChoice& c) {
    const std::string standard = std::to_string(kStandardYears) + "-year period ending in a year divisible by 10";
    switch (c.source) {
    case PeriodSource::given: return "The period asked for.";
    case PeriodSource::settings: return "The period of the station's settings.";
    case PeriodSource::standard:
        return "The latest " + standard + " with " + std::to_string(kLeastYears) + " or more\nyears of records.";
    // Leaves the switch for the sentence after it, so the function returns a text on every path.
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
    // The year's row needs all twelve months: if one has 8 counting years and the others 30, YR
    // shows 8 years, and its figures are blank because that month, below kLeastYears, has none.
    return out + row("YR", year_normal(n));
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of a non-ASCII character in a label can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string text_of(const std::optional<units::Shown>& v) { return v ? v->text() : ""; }

}  // namespace

std::string normals_text(const Normals& n, const std::string& station) {
    const std::optional<NormalsPeriod>& p = n.choice.period;
    std::string out = "CLIMATE NORMALS " + (p ? normals_period_text(*p) : std::string("(no records)")) + "\n";
    out += station_line(station);
    // Without a period there are no normals to tabulate, so the text ends after the title and the
    // station's line.
    if (!p) return out;
    out += source_text(n.choice) + "\n";
    out += "A month counts when at most " + std::to_string(kMostMissingDays) + " of its days lack a record, at most " +
           std::to_string(kMostMissingRun) + " in a row;\n";
    out += "a normal is the mean of at least " + std::to_string(kLeastYears) + " counting years (YRS); day counts in tenths.\n\n";

    const units::System system = n.system;
    const units::Thresholds& t = units::thresholds(system);
    const std::string degrees = units::shown_unit(units::Quantity::temperature, system).label;
    // Gives a month's day counts as texts in each_day_count's order. A missing count is kept as an
    // empty text, so the positions the tables index by do not shift.
    auto counts = [&](const MonthNormal& m) {
        std::vector<std::string> texts;
        each_day_count(m, system, [&](const units::CountRule&, const std::optional<units::Shown>& v) { texts.push_back(text_of(v)); });
        return texts;
    };
    // Here k is a position in climate_fields: 0 to 4 are the temperatures and degree days, 5 is
    // rain and 6 snow. Reordering that array would put figures under the wrong headings.
    auto figure = [&](const MonthNormal& m, std::size_t k) { return text_of(normal_shown(m, climate_fields()[k], system)); };

    out += "TEMPERATURE (" + degrees + "), HEATING AND COOLING DEGREE DAYS (BASE " + t.base_text + ")\n";
    // Headings and rows share this format, which is what lines them up. The widths add up to 55
    // and the ten spaces between make 65 columns; a text wider than its field is not cut but
    // pushes the rest of its row to the right.
    const char* temperature = "%-3s %4s %5s %5s %5s %7s %6s %5s %5s %5s %5s";
    auto reads = [&](std::size_t k) { return t.temperature[k].reading == units::Reading::high ? "MAX" : "MIN"; };
    out += line(temperature, "", "", "MEAN", "MEAN", "", "HEAT", "COOL", reads(0), reads(1), reads(2), reads(3));
    out += line(temperature, "MO", "YRS", "HIGH", "LOW", "MEAN", "DEG", "DEG", t.temperature[0].head, t.temperature[1].head,
                t.temperature[2].head, t.temperature[3].head);
    // The temperature counts come first in c, so the four columns take c[0] to c[3]. The texts
    // made within the call live until line returns, which keeps their c_str pointers valid.
    out += rows(n, [&](const char* name, const MonthNormal& m) {
        const std::vector<std::string> c = counts(m);
        return line(temperature, name, std::to_string(m.years).c_str(), figure(m, 0).c_str(), figure(m, 1).c_str(),
                    figure(m, 2).c_str(), figure(m, 3).c_str(), figure(m, 4).c_str(), c[0].c_str(), c[1].c_str(), c[2].c_str(),
                    c[3].c_str());
    });
    const units::ShownUnit& rain = units::shown_unit(units::Quantity::rain, system);
    const units::ShownUnit& snow = units::shown_unit(units::Quantity::snow, system);
    out += "\nPRECIPITATION (" + upper(rain.label) + (rain.label == snow.label ? "" : ", SNOW " + upper(snow.label)) + ")\n";
    const char* precipitation = "%-3s %4s %7s %6s %6s %6s %7s";
    out += line(precipitation, "", "", "RAIN", "DAYS", "DAYS", "DAYS", "SNOW");
    out += line(precipitation, "MO", "YRS", "TOTAL", t.rain[0].head, t.rain[1].head, t.rain[2].head, "TOTAL");
    // The rain counts follow the four temperature counts, hence c[4] to c[6]; a change in the
    // number of temperature thresholds moves them.
    out += rows(n, [&](const char* name, const MonthNormal& m) {
        const std::vector<std::string> c = counts(m);
        return line(precipitation, name, std::to_string(m.years).c_str(), figure(m, 5).c_str(), c[4].c_str(), c[5].c_str(),
                    c[6].c_str(), figure(m, 6).c_str());
    });

    out += "\nDAILY NORMALS (a day's are there when all twelve months have their normal)\n";
    const char* day = "%-5s %6s %6s %6s";
    const std::string degrees_head = "(" + degrees + ")", rain_head = "(" + upper(rain.label) + ")";
    out += line(day, "DATE", "HIGH", "LOW", "RAIN");
    out += line(day, "", degrees_head.c_str(), degrees_head.c_str(), rain_head.c_str());
    out += kRule + "\n";
    using units::Quantity;
    // All 366 days get a row, 02-29 included. High, low and rain are blank independently: if one
    // month lacks a rain normal, the rain column is empty throughout while the temperatures can
    // still show.
    for (const DayNormal& d : n.days)
        out += line(day, month_day_text(d.date).c_str(), text_of(day_shown(d.high, Quantity::temperature, system)).c_str(),
                    text_of(day_shown(d.low, Quantity::temperature, system)).c_str(),
                    text_of(day_shown(d.rain, Quantity::rain, system)).c_str());
    return out;
}

}  // namespace nimbo::station
