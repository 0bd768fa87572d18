// The records page: the station's all-time records, then each calendar month's.
#include <cstdio>

#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"
#include "weatherlog/station/text_columns.hpp"

namespace nimbo::station {

namespace {

// The two leading spaces set the note off from the date column; with no ties the text is empty and
// the row ends at the date.
std::string ties_text(int ties) {
    if (ties == 0) return "";
    return ties == 1 ? "  (and 1 other)" : "  (and " + std::to_string(ties) + " others)";
}

std::string row(const std::string& name, const std::string& value, const char* unit, const std::string& when, int ties) {
    char text[160];
    // Names are padded to 22 and values set right in 8, so rows line up across sections. snprintf
    // cuts a row that would pass 159 characters rather than overrun the buffer.
    std::snprintf(text, sizeof text, "  %-22s %8s %-4s %-10s%s", name.c_str(), value.c_str(), unit, when.c_str(), ties_text(ties).c_str());
    std::string out = text;
    // The padding of empty columns would leave blanks at the end, as in a "--" row without unit or
    // date; they are cut before the newline is added.
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
}

std::string section(const Records& r, units::System system) {
    std::string out;
    // Every kind gets a row, with "--" where nothing is held, so all thirteen sections have the
    // same twelve lines.
    for (const RecordKind& k : record_kinds()) {
        const std::string name = std::string(k.name) + k.note;
        if (std::optional<HeldRecord> h = held(r, k))
            out += row(name, shown(k, *h, system).text(), units::shown_unit(k.quantity, system).label,
                       h->date ? iso_date(*h->date) : period_text(h->year, h->month), h->ties);
        else
            out += row(name, "--", "", "", 0);
    }
    return out;
}

}  // namespace

std::string records_text(const StationRecords& r, const std::string& station, units::System system) {
    std::string out = "CLIMATOLOGICAL RECORDS\n" + station_line(station);
    out += "Months count toward the month records with at least " + std::to_string(kFullMonth) + " days of records.\n\n";
    out += "ALL MONTHS\n" + section(r.all, system);
    // month_name takes months from 1 and the array starts at 0, hence m + 1; a letter count of 0
    // asks for the whole name.
    for (int m = 0; m < 12; ++m) out += "\n" + month_name(m + 1, 0, true) + "\n" + section(r.months[static_cast<std::size_t>(m)], system);
    return out;
}

namespace {
// A daily record's cell: the value and its year, "+N" after it for N others that share it.
std::string daily_cell(const RecordKind& k, const std::optional<HeldRecord>& h, units::System system) {
    if (!h) return "--";
    // A high of 95 first reached in 1998 and equalled in two later years reads "95 1998+2".
    return shown(k, *h, system).text() + " " + period_text(h->year) + (h->ties ? "+" + std::to_string(h->ties) : "");
}
}  // namespace

std::string daily_records_text(const DailyRecords& r, const std::string& station, units::System system) {
    std::string out = "DAILY RECORDS\n" + station_line(station);
    out += "Each day's extremes over all its years; +N: N later years share the value.\n\n";
    // One format serves both heading lines and the rows, which keeps the columns aligned. Its five
    // value columns must match daily_record_kinds() in number and order, as must the headings and
    // the cells array below.
    const char* row = "%-5s %13s %13s %13s %13s %14s";
    out += line(row, "", "HIGHEST HIGH", "LOWEST HIGH", "HIGHEST LOW", "LOWEST LOW", "MOST RAIN");
    auto head = [&](units::Quantity q) {
        std::string label = units::shown_unit(q, system).label;
        // Only a to z are raised, so any other byte of the label passes unchanged and the locale
        // plays no part.
        for (char& c : label) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return "(" + label + ")";
    };
    const std::string degrees = head(units::Quantity::temperature), rain = head(units::Quantity::rain);
    out += line(row, "DATE", degrees.c_str(), degrees.c_str(), degrees.c_str(), degrees.c_str(), rain.c_str());
    out += kRule + "\n";
    for (int d = 0; d < kCalendarDays; ++d) {
        const Records& day = r.days[static_cast<std::size_t>(d)];
        std::string cells[5];
        for (std::size_t k = 0; k < 5; ++k) cells[k] = daily_cell(*daily_record_kinds()[k], held(day, *daily_record_kinds()[k]), system);
        out += line(row, month_day_text(calendar_date(d)).c_str(), cells[0].c_str(), cells[1].c_str(), cells[2].c_str(),
                    cells[3].c_str(), cells[4].c_str());
    }
    return out;
}

}  // namespace nimbo::station
