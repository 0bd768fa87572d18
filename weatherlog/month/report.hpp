// The figures of the monthly report and the lines that print them, worked out from the records
// in use alone.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

// An extreme and the earliest record that holds it; day is -1 when no record does (no rain in
// the month, or no barometer reading that is a number).
template <class T>
struct Extreme {
    T value{};
    int day = -1;
};

struct MonthFigures {
    Extreme<std::int16_t> low_temp, high_temp;
    std::int16_t avg_high = 0, avg_low = 0, avg_humidity = 0;
    Extreme<float> low_bar, high_bar, most_rain, most_snow;
    float total_rain = 0, total_snow = 0;
};

// The figures of a month of at least one record.
MonthFigures month_figures(std::span<const weather> days);

// One figure of the report as a label and a value, for the terminal's line and for a page alike.
struct ReportRow {
    std::string label;   // "Low Temperature was"
    std::string figure;  // "12", "30.12"
    std::string date;    // an extreme's ("12/11/26", "--/--/--" when no record holds it); empty for the others
    int at = 0;          // the column of the line that the figure's field starts at
    int width = 0;       // that field's width, the figure at its right
    // "12 on 12/11/26"
    std::string value() const;
    // "Low Temperature was:               12 on 12/11/26\n"
    std::string line() const;
};

// The eleven figures of the report in its order; none for an empty month.
std::vector<ReportRow> report_rows(std::span<const weather> days);

// The eleven report lines, each ending in a newline; none for an empty month.
std::vector<std::string> report_lines(std::span<const weather> days);

}  // namespace nimbo
