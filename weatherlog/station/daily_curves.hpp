// Daily values from monthly ones on the 366-day calendar: a smooth periodic curve that keeps each
// month's mean, and whole daily amounts that add up to each month's total.
//
// Both work on the year's running sum, known exactly at the month ends: the sum of a month's
// days is the difference of its ends, so a curve through those points keeps every month's mean
// (or total) whatever it does between them, and a day's value is the growth of the curve over
// that day.
#pragma once
#include <array>
#include <cstdint>

#include "weatherlog/station/calendar_day.hpp"

namespace nimbo::station {

// Each day's mean of a smooth periodic curve (continuous with its slope, 31 December running into
// 1 January) whose mean over each calendar month is month_means[month - 1]: the slope of the
// periodic cubic spline through the running sum's month ends.
std::array<double, kCalendarDays> mean_keeping_days(const std::array<double, 12>& month_means);

// Whole amounts for each day whose sum over each calendar month is month_totals[month - 1], none
// below zero where no total is: the rounded growth of a rising curve (a monotone
// cubic through the running total's month ends, its slopes shared across the year's end).
std::array<std::int64_t, kCalendarDays> total_keeping_days(const std::array<std::int64_t, 12>& month_totals);

}  // namespace nimbo::station
