// The records page: the station's all-time records, then each calendar month's.
#include <cstdio>

#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

std::string ties_text(int ties) {
    if (ties == 0) return "";
    return ties == 1 ? "  (and 1 other)" : "  (and " + std::to_string(ties) + " others)";
}

std::string row(const char* name, const std::string& value, const char* unit, const std::string& when, int ties) {
    char text[160];
    std::snprintf(text, sizeof text, "  %-22s %8s %-4s %-10s%s", name, value.c_str(), unit, when.c_str(), ties_text(ties).c_str());
    std::string out = text;
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
}

std::string day_row(const char* name, const std::optional<DayRecord>& r, int places, const char* unit) {
    if (!r) return row(name, "--", "", "", 0);
    return row(name, fixed_text(r->value, places), unit, iso_date(r->date), r->ties);
}
std::string month_row(const char* name, const std::optional<MonthRecord>& r, int places, const char* unit) {
    if (!r) return row(name, "--", "", "", 0);
    return row(name, fixed_text(r->value, places), unit, period_text(r->year, r->month), r->ties);
}

std::string section(const Records& r) {
    std::string out;
    out += day_row("Highest high", r.highest_high, 0, "F");
    out += day_row("Lowest high", r.lowest_high, 0, "F");
    out += day_row("Highest low", r.highest_low, 0, "F");
    out += day_row("Lowest low", r.lowest_low, 0, "F");
    out += day_row("Most rain in a day", r.rain_day, 2, "in");
    out += day_row("Most snow in a day", r.snow_day, 2, "in");
    out += day_row("Highest barometer", r.barometer_high, 2, "in");
    out += day_row("Lowest barometer", r.barometer_low, 2, "in");
    out += month_row("Wettest month", r.wettest_month, 2, "in");
    out += month_row("Driest month", r.driest_month, 2, "in");
    out += month_row("Warmest month (mean)", r.warmest_month, 1, "F");
    out += month_row("Coldest month (mean)", r.coldest_month, 1, "F");
    return out;
}

}  // namespace

std::string records_text(const StationRecords& r, const std::string& station) {
    std::string out = "CLIMATOLOGICAL RECORDS\nSTATION: " + station + "\n";
    out += "Months count toward the month records with at least " + std::to_string(kFullMonth) + " days of records.\n\n";
    out += "ALL MONTHS\n" + section(r.all);
    for (int m = 0; m < 12; ++m) out += "\n" + month_name(m + 1, 0, true) + "\n" + section(r.months[static_cast<std::size_t>(m)]);
    return out;
}

}  // namespace nimbo::station
