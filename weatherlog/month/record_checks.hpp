// What no observation can be: a record's values checked as import and merge take them. The
// prompts check nothing, so a stored month may hold any of these; the station leaves them out.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

// A value no day can have: the column that holds it (as tables name it) and what is wrong.
struct ValueProblem {
    std::string_view column;   // "low"
    std::string what;          // "above the high"
    std::string_view against;  // the other column it is judged by ("high"), or empty
};

// Why a date as written is not a real day in MM/DD/YY or M/D/YY, or nothing when it is one.
// The text may be longer than a date field holds (a date written 2026-12-01).
std::optional<std::string> date_problem(std::string_view text);

// Every impossible value of a record, in column order: a date that is not a real day, a low
// above the high, a barometer outside 25..35 inches of mercury (nan is a reading not taken),
// cover or humidity outside 0..100 percent, negative rain or snow or more than any gauge reads
// (nan is an amount not recorded). with_date false leaves the date to a caller that checked it.
std::vector<ValueProblem> value_problems(const weather& w, bool with_date = true);

}  // namespace nimbo
