#include "weatherlog/merge/day_checks.hpp"

#include <cmath>

namespace nimbo::merge {
namespace {

// The checks import makes of a whole record.
std::vector<DayProblem> record_value_problems(const weather& w) {
    std::vector<DayProblem> out;
    if (w.low > w.high) out.push_back({"low", "above the high"});
    if (!std::isnan(w.bar) && !(w.bar >= 25.0f && w.bar <= 35.0f)) out.push_back({"barometer", "outside 25-35 inHg"});
    if (w.cover < 0 || w.cover > 100) out.push_back({"cover", "outside 0-100 percent"});
    if (w.rain < 0) out.push_back({"rain", "negative"});
    if (w.snow < 0) out.push_back({"snow", "negative"});
    if (w.humidity < 0 || w.humidity > 100) out.push_back({"humidity", "outside 0-100 percent"});
    return out;
}

}  // namespace

std::vector<DayProblem> given_value_problems(const weather& w, std::uint16_t given) {
    std::vector<DayProblem> out;
    for (DayProblem& p : record_value_problems(w)) {
        Field f{};
        if (!field_named(p.column, &f) || !(given & bit(f))) continue;
        if (f == Field::low && !(given & bit(Field::high))) continue;
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace nimbo::merge
