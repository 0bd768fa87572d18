/*
 * Walks a fixed table of test-and-text rules from the top and returns the text of the first whose
 * test holds. The tests read nothing but the Observation handed to them, so no state survives a
 * call and the table order alone settles which of several matching rules wins. Rules on wind and
 * barometer come ahead of those led by the cloud type, and a forecast kept outside the table
 * answers when the walk runs out.
 */
#include "forecast/stand_rules.hpp"

namespace nimbo {

namespace {

// Code tests; a reply that was not a number passes none of them.
bool in(Code v, int lo, int hi) { return v && *v >= lo && *v <= hi; }
bool is(Code v, int a) { return in(v, a, a); }
bool either(Code v, int a, int b) { return is(v, a) || is(v, b); }
bool above(Code v, int n) { return v && *v > n; }
// There is no lower bound: a typed 0 or negative number passes here, where in(v, 1, n) refuses it.
bool at_most(Code v, int n) { return v && *v <= n; }

// The pressure tests compare the single-precision reading, widened exactly to double, with
// double-precision thresholds: typed 29.7 is above 29.7, typed 29.9 is not above 29.9. NaN fails
// every test.

struct Rule {
    // A plain function pointer, so a rule's lambda must capture nothing; that also lets the whole
    // table be constexpr.
    bool (*holds)(const Observation&);
    ForecastLines lines;
};

// Order carries meaning, because the tests overlap. Wind 3 with barometer 4 at 29.8 stops at the
// second rule (strong winds); at 29.5 it fails that pressure test and falls to the fifth (severe
// weather). Moving the fifth rule above the second would hide the second for winds 1 to 5.
constexpr Rule kRules[] = {
    // Hot, humid and settled with high pressure.
    {[](const Observation& o) {
         // Narrower than the third rule, so it must stay above it. Wind 7, barometer 1, 80 degrees
         // and 72 percent give this text at 30.0, but the third rule's at 29.8.
         return o.bp > 29.9 && in(o.w, 6, 8) && either(o.bd, 1, 3) && above(o.t, 75) && above(o.h, 70);
     },
     {"Slight Chance of Thunderstorms Today.\n\n", "Forcast: Continued Fair with No change in Temperature.\n"}},
    {[](const Observation& o) { return at_most(o.w, 5) && is(o.bd, 4) && o.bp > 29.7; },
     {"Forcast: Strong Winds and Precipitation can be expected\n", " Within 6-24 hours with Lower Temperatures.\n"}},
    {[](const Observation& o) { return in(o.w, 6, 8) && in(o.bd, 1, 3) && above(o.t, 75) && above(o.h, 68); },
     {"Small Chance of Thunderstorms Today.\n\n", "Forcast: Fair Weather can be expected for next 24-36 hours.\n"}},
    {[](const Observation& o) { return is(o.bd, 2) || (is(o.bd, 3) && either(o.w, 7, 9)); },
     {"Forcast: Clear Weather ahead with Cooler Temperatures.\n", nullptr}},
    {[](const Observation& o) { return in(o.w, 1, 5) && is(o.bd, 4); },
     {"Forcast: Severe Weather: Stormy with High winds.\n", nullptr}},
    {[](const Observation& o) { return either(o.w, 2, 3) && o.bp < 30.0 && is(o.bd, 5); },
     {"Forcast: Continued Precipitation can be expected\n", " for the next 12 to 24 hours.\n"}},
    {[](const Observation& o) { return in(o.w, 6, 8) && either(o.bd, 1, 3); },
     {"Forcast: Fair Weather for the next 24 hours.\n", "Temperatures will remain mostly constant.\n"}},
    {[](const Observation& o) { return either(o.w, 4, 5) && either(o.c, 3, 8); },
     {"Forcast: Precipitation can be expected in 24-48 Hours\n", nullptr}},
    {[](const Observation& o) { return is(o.w, 4) && o.bp > 30.5 && is(o.bd, 5); },
     {"Forcast: Warmer Termperatures for the next 24 Hours.\n", nullptr}},
    {[](const Observation& o) { return is(o.w, 4) && is(o.bd, 5); },
     {"Forcast: Precipitation Within 24 Hours.\n", nullptr}},
    {[](const Observation& o) { return is(o.w, 5) && is(o.bd, 5); },
     {"Forcast: Strong winds and Precipitation can be expected\n", " Within 6-24 hours with Lower Temperatures.\n"}},
    {[](const Observation& o) { return either(o.w, 1, 2) && is(o.bd, 5); },
     {"Forcast: Precipitation within 24-36 Hours.\n", nullptr}},
    // No wind-and-tendency rule matched: the cloud type decides.
    {[](const Observation& o) { return o.bp > 29.7 && is(o.c, 1); },
     {"Forcast: If Cirrus Clouds are increasing and becoming\n", "More dominant we can expect warmer weather.\n"}},
    {[](const Observation& o) { return o.bp > 29.7 && is(o.c, 2); },
     {"Forcast: 50-80% Chance of Precipitation within 24-36 Hours.\n", nullptr}},
    {[](const Observation& o) { return o.bp > 29.0 && is(o.c, 3); },
     {"Forcast: 10-20% Chance of Precipitation.\n", nullptr}},
    {[](const Observation& o) { return o.bp > 29.7 && is(o.c, 4); },
     {"Forcast: 90% Chance of Heavy Precipitation\n", " Within 12-24 Hours.\n"}},
    {[](const Observation& o) { return o.bp > 29.7 && is(o.c, 5); },
     {"Forcast: Slight Chance of Precipitation.\n", nullptr}},
    {[](const Observation& o) { return o.bp > 29.7 && is(o.c, 6) && above(o.t, 75) && above(o.h, 68); },
     {" Slight Chance of ThunderStorms.\n\n", "Forcast: Continued Fair Weather for next 24 Hours.\n"}},
    {[](const Observation& o) { return is(o.c, 6) || (is(o.c, 7) && o.bp > 29.7); },
     {"Forcast: Precipitation with high winds in 24-48 Hours.\n", nullptr}},
    {[](const Observation& o) {
         // Any one alternative is enough, and just the wind 3 one looks at the pressure. Wind 1,
         // barometer 1 and cloud 9 get this far and match on the cloud alone.
         return (is(o.w, 3) && o.bp > 29.5) || is(o.w, 4) || is(o.w, 9) || is(o.c, 8) || is(o.c, 9);
     },
     {"Forcast: Fair Weather today with light to moderate winds.\n", nullptr}},
};

// Reached, for example, by wind 1, barometer 1 and cloud 1 at 29.6, and also when all six replies
// were not numbers, since each test then fails.
constexpr ForecastLines kNoChange = {"No change for next 12-18 Hours.\n", nullptr};

}  // namespace

// The reference points into constant tables that last for the whole run, so the caller may keep
// it.
const ForecastLines& stand_forecast(const Observation& o) {
    for (const Rule& rule : kRules)
        if (rule.holds(o)) return rule.lines;
    return kNoChange;
}

}  // namespace nimbo
