// What no observation can be, as import, merge and the station judge a record.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/month/month_columns.hpp"
#include "weatherlog/month/record_checks.hpp"

namespace nimbo::test {
namespace {

// The barometer case uses this negated and the rain case uses it plain, so a value that was not
// recorded must pass whichever sign the NaN carries.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case takes one valid day, spoils it through its change function and states the complete
// list of problems expected. An empty list means the day must pass, so the cases that sit exactly
// on a limit guard against checks that are too strict.
TEST(RecordChecks, ImpossibleValuesAreNamedByTheirColumn) {
    struct Case {
        const char* what;
        std::function<void(weather&)> change;
        std::vector<std::string> problems;  // "column: what"
    };
    // The inner lambda keeps the pointer and not the text, so pass string literals or text that
    // outlives the cases. snprintf bounds the write to the field and terminates it.
    auto date = [](const char* text) { return [text](weather& w) { std::snprintf(w.date, sizeof w.date, "%s", text); }; };
    // Limits are tested from both sides: a barometer of 35 passes and 24.99 fails, a cover of 100
    // passes and a humidity of 101 fails, a million inches of rain passes and 1e30 fails. Year 00
    // has to be read as 2000, because 1900 had no February 29.
    const Case cases[] = {
        {"a sound day", [](weather&) {}, {}},
        {"M/D/YY", date("2/9/26"), {}},
        {"a leap day", date("02/29/28"), {}},
        {"2000 is a leap year", date("02/29/00"), {}},
        {"not a leap year", date("02/29/27"), {"date: no such day"}},
        {"day 31 of a 30-day month", date("11/31/26"), {"date: no such day"}},
        {"month 13", date("13/01/26"), {"date: no such day"}},
        {"day 0", date("12/00/26"), {"date: no such day"}},
        {"ISO", date("2026-12-1"), {"date: dates are written MM/DD/YY"}},
        {"four-digit year", date("12/1/2026"), {"date: not a date MM/DD/YY"}},
        {"empty", date(""), {"date: not a date MM/DD/YY"}},
        {"blank after", date("12/01/26 "), {"date: not a date MM/DD/YY"}},
        {"low equal to the high", [](weather& w) { w.low = w.high; }, {}},
        {"low above the high", [](weather& w) { w.low = static_cast<std::int16_t>(w.high + 1); }, {"low: above the high"}},
        {"barometer limits", [](weather& w) { w.bar = 35.0f; }, {}},
        {"barometer not read", [](weather& w) { w.bar = -kNan; }, {}},
        {"barometer low", [](weather& w) { w.bar = 24.99f; }, {"barometer: outside 25..35 inches of mercury"}},
        {"barometer in millibars", [](weather& w) { w.bar = 1013.0f; }, {"barometer: outside 25..35 inches of mercury"}},
        {"barometer infinite", [](weather& w) { w.bar = kInf; }, {"barometer: outside 25..35 inches of mercury"}},
        {"percent limits", [](weather& w) { w.cover = 100, w.humidity = 0; }, {}},
        {"percent outside", [](weather& w) { w.cover = -1, w.humidity = 101; },
         {"cover: outside 0..100 percent", "humidity: outside 0..100 percent"}},
        {"no rain, negative zero snow", [](weather& w) { w.rain = 0.0f, w.snow = -0.0f; }, {}},
        {"an amount not recorded", [](weather& w) { w.rain = kNan; }, {}},
        {"negative amounts", [](weather& w) { w.rain = -0.01f, w.snow = -kInf; }, {"rain: negative", "snow: negative"}},
        {"amounts no gauge reads", [](weather& w) { w.rain = 1e30f, w.snow = kInf; },
         {"rain: more than any gauge reads", "snow: more than any gauge reads"}},
        {"a million inches", [](weather& w) { w.rain = 1e6f; }, {}},
        {"everything at once, in column order",
         [](weather& w) {
             std::snprintf(w.date, sizeof w.date, "x");
             // The low of 500 is judged against the untouched high of 45. One bad field must not
             // hide the others, so seven problems come back.
             w.low = 500, w.bar = 0, w.cover = 200, w.rain = -1, w.snow = -1, w.humidity = -5;
         },
         {"date: not a date MM/DD/YY", "low: above the high", "barometer: outside 25..35 inches of mercury",
          "cover: outside 0..100 percent", "rain: negative", "snow: negative", "humidity: outside 0..100 percent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for every case, so no change leaks into the next one. With a high of 45, the
        // case just above it sets the low to 46.
        weather w = make_day({"12/01/26", 45, -3, 30.15f, "Rising", "NW", 12, "Cirrus", 40, 0.01f, 0.0f, 65, "ok"});
        c.change(w);
        std::vector<std::string> got;
        for (const ValueProblem& p : value_problems(w)) {
            got.push_back(std::string(p.column) + ": " + p.what);
            // Every problem names columns the tables have.
            auto known = [](std::string_view name) {
                return std::any_of(kColumns.begin(), kColumns.end(), [&](const RecordColumn& k) { return k.name == name; });
            };
            EXPECT_TRUE(known(p.column)) << p.column;
            // The second column is empty when a problem concerns a single one. It is not part of
            // the joined text, so only this line checks it.
            EXPECT_TRUE(p.against.empty() || known(p.against)) << p.against;
        }
        // Comparing whole vectors makes an extra problem, a missing one or a different order fail.
        EXPECT_EQ(got, c.problems);
    }
}

}  // namespace
}  // namespace nimbo::test
