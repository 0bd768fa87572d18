/*
 * Numbers the days of a 366-day year and turns the numbers back into dates, taking month lengths
 * from one fixed leap year.
 */
#include "weatherlog/station/calendar_day.hpp"

#include <cstdio>

#include "weatherlog/station/station.hpp"

namespace nimbo::station {

namespace {
constexpr int kLeapYear = 2000;  // a year whose months have the calendar's lengths
}

int calendar_month_days(int month) { return days_in_month(kLeapYear, month); }

int calendar_day(int month, int day) {
    if (day < 1 || day > calendar_month_days(month)) return -1;
    int index = day - 1;
    // For 1 March: 0, plus 31 for January, plus 29 for February, gives 60.
    for (int m = 1; m < month; ++m) index += calendar_month_days(m);
    return index;
}

MonthDay calendar_date(int index) {
    if (index < 0 || index >= kCalendarDays) return {};
    int month = 1;
    while (index >= calendar_month_days(month)) index -= calendar_month_days(month++);
    // From 59, January's 31 leaves 28, less than February's 29: 29 February.
    return {month, index + 1};
}

std::string month_day_text(const MonthDay& d) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d-%02d", d.month % 100, d.day % 100);
    return text;
}

}  // namespace nimbo::station
