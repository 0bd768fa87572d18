/*
 * Judges a record's values one by one and gathers each problem found, so a caller sees them
 * together rather than only the first. date_problem works on bare text and can be used without a
 * record.
 */
#include "weatherlog/month/record_checks.hpp"

#include <cmath>

#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/record_date.hpp"
#include "weatherlog/month/units.hpp"

namespace nimbo {
namespace {

// 2026-12-01, the form a spreadsheet may turn a date into.
bool iso_form(std::string_view t) {
    // In 2026-12-01 the first character that is not a digit is at index 4, in 12/01/26 at index 2.
    // Eight characters is the length of 2026-1-2.
    return t.size() >= 8 && t.find_first_not_of("0123456789") == 4 && t[4] == '-';
}

}  // namespace

std::optional<std::string> date_problem(std::string_view text) {
    std::optional<DateFields> f = date_fields(text);
    if (!f) return iso_form(text) ? "dates are written MM/DD/YY" : "not a date MM/DD/YY";
    // A month outside 1..12 has 0 days, so 13/01/26 is refused here too.
    if (f->day < 1 || f->day > days_in_month(f->year, f->month)) return "no such day";
    return std::nullopt;
}

std::vector<ValueProblem> value_problems(const weather& w, bool with_date) {
    std::vector<ValueProblem> out;
    if (with_date)
        if (auto why = date_problem(field_bytes(w.date))) out.push_back({"date", *why, {}});
    if (w.low > w.high) out.push_back({"low", "above the high", "high"});
    if (!std::isnan(w.bar) && !(w.bar >= 25.0f && w.bar <= 35.0f))
        out.push_back({"barometer", "outside 25..35 inches of mercury", {}});
    auto percent = [&](std::string_view column, std::int16_t v) {
        if (v < 0 || v > 100) out.push_back({column, "outside 0..100 percent", {}});
    };
    auto amount = [&](std::string_view column, float v) {
        // Both comparisons are false for nan, so an amount not recorded passes.
        if (v < 0) out.push_back({column, "negative", {}});
        else if (v > units::kMostAmount) out.push_back({column, "more than any gauge reads", {}});  // infinity too
    };
    percent("cover", w.cover);
    amount("rain", w.rain);
    amount("snow", w.snow);
    percent("humidity", w.humidity);
    return out;
}

}  // namespace nimbo
