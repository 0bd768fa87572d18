// What no observation can be, checked on the fields a daily file gives a day.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/merge/source_day.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::merge {

struct DayProblem {
    std::string_view column;
    std::string what;
};

// Every impossible value among the given fields, in column order: a low above the high, a
// barometer outside 25..35 inches of mercury, cover or humidity outside 0..100 percent, negative
// rain or snow.
std::vector<DayProblem> given_value_problems(const weather& w, std::uint16_t given);

}  // namespace nimbo::merge
