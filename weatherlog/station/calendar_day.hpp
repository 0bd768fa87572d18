// The calendar of a year without its year: 366 days, 29 February included, numbered from 0 for
// 1 January. The daily normals and the daily records are kept on it.
#pragma once
#include <string>

namespace nimbo::station {

constexpr int kCalendarDays = 366;

struct MonthDay {
    int month = 0, day = 0;  // month 1..12, day 1..31
    friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

// The day's number, 0..365 (29 February is 59, 1 March 60 in every year); -1 for no such day.
int calendar_day(int month, int day);
// The day of a number 0..365.
MonthDay calendar_date(int index);
// Days of the month on this calendar (29 for February).
int calendar_month_days(int month);
// "01-01"
std::string month_day_text(const MonthDay& d);

}  // namespace nimbo::station
