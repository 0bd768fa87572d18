/*
 * Runs the whole record check, then drops problems that rest on a field the day was not given,
 * whose content in the record is no reading.
 */
#include "weatherlog/merge/day_checks.hpp"

namespace nimbo::merge {

std::vector<ValueProblem> given_value_problems(const weather& w, std::uint16_t given) {
    std::vector<ValueProblem> out;
    auto is_given = [&](std::string_view column) {
        Field f{};
        return field_named(column, &f) && (given & bit(f));
    };
    for (ValueProblem& p : value_problems(w))
        if (is_given(p.column) && (p.against.empty() || is_given(p.against))) out.push_back(std::move(p));
    return out;
}

}  // namespace nimbo::merge
