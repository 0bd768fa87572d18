// What no observation can be, checked on the fields a daily file gives a day.
#pragma once
#include <cstdint>
#include <vector>

#include "weatherlog/merge/source_day.hpp"
#include "weatherlog/month/record_checks.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::merge {

// The impossible values of a record (as import checks them) among the given fields, in column
// order; a value judged against another (a low above the high) only when both are given.
std::vector<ValueProblem> given_value_problems(const weather& w, std::uint16_t given);

}  // namespace nimbo::merge
