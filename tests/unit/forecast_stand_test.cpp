/*
 * Checks the forecast made from six typed replies at two levels: a table passes them straight to
 * stand_forecast(), and scripted sessions type them at the prompts. Both compare with the same
 * text constants, character by character, so spelling, spaces and line breaks count. The table
 * settles which forecast wins around the thresholds, while the sessions show that the replies
 * reach the rules in the right order and the result reaches the screen.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "forecast/forecast.hpp"
#include "forecast/stand_rules.hpp"
#include "platform/core/input.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

// The forecasts, as the screen shows them.
const std::string kThunderSlight =
    "Slight Chance of Thunderstorms Today.\n\nForcast: Continued Fair with No change in Temperature.\n";
const std::string kStrongWinds =
    "Forcast: Strong Winds and Precipitation can be expected\n Within 6-24 hours with Lower Temperatures.\n";
const std::string kThunderSmall =
    "Small Chance of Thunderstorms Today.\n\nForcast: Fair Weather can be expected for next 24-36 hours.\n";
const std::string kClearCooler = "Forcast: Clear Weather ahead with Cooler Temperatures.\n";
const std::string kSevere = "Forcast: Severe Weather: Stormy with High winds.\n";
const std::string kContinuedPrecip =
    "Forcast: Continued Precipitation can be expected\n for the next 12 to 24 hours.\n";
const std::string kFair24 = "Forcast: Fair Weather for the next 24 hours.\nTemperatures will remain mostly constant.\n";
const std::string kPrecip24to48 = "Forcast: Precipitation can be expected in 24-48 Hours\n";
const std::string kWarmer = "Forcast: Warmer Termperatures for the next 24 Hours.\n";
const std::string kPrecipWithin24 = "Forcast: Precipitation Within 24 Hours.\n";
// Differs from kStrongWinds only in the small w of "winds", so a comparison that ignored case
// could not tell the two forecasts apart.
const std::string kStrongWindsLower =
    "Forcast: Strong winds and Precipitation can be expected\n Within 6-24 hours with Lower Temperatures.\n";
const std::string kPrecip24to36 = "Forcast: Precipitation within 24-36 Hours.\n";
const std::string kCirrus =
    "Forcast: If Cirrus Clouds are increasing and becoming\nMore dominant we can expect warmer weather.\n";
const std::string kChance50 = "Forcast: 50-80% Chance of Precipitation within 24-36 Hours.\n";
const std::string kChance10 = "Forcast: 10-20% Chance of Precipitation.\n";
const std::string kChance90 = "Forcast: 90% Chance of Heavy Precipitation\n Within 12-24 Hours.\n";
const std::string kSlightPrecip = "Forcast: Slight Chance of Precipitation.\n";
const std::string kThunderAlto =
    " Slight Chance of ThunderStorms.\n\nForcast: Continued Fair Weather for next 24 Hours.\n";
const std::string kHighWinds = "Forcast: Precipitation with high winds in 24-48 Hours.\n";
const std::string kFairToday = "Forcast: Fair Weather today with light to moderate winds.\n";
const std::string kNoChange = "No change for next 12-18 Hours.\n";

constexpr Code X = std::nullopt;  // a reply that was not a number

// One set of replies in the order the dialogue asks for them: the row {1, "29.7", 4, 1, 50, 60} is
// the session typed in the Stand test below, and both expect kStrongWinds.
struct Case {
    Code w;
    // Kept as text so that parse_float() rounds it as a typed reply. The float nearest to 29.7 is
    // slightly above it, about 29.7000008, and the one nearest to 29.9 slightly below, about
    // 29.8999996, so the two land on opposite sides of their limits.
    const char* bp;  // as typed; "x" is not a number
    Code bd, c, h, t;
    const std::string& expected;
};

// Many neighbouring rows differ in a single reply and so pin a limit from both sides: with bd 1,
// humidity 71 gives kThunderSlight and 70 kThunderSmall; with bd 2, 69 gives kThunderSmall and 68
// kClearCooler. Replies that fit no other forecast, as in the last two rows, give kNoChange.
const Case kCases[] = {
    // w     bp       bd  c   h   t
    {7, "29.91", 1, 9, 80, 80, kThunderSlight},
    {7, "29.9", 1, 9, 80, 80, kThunderSmall},  // typed 29.9 is not above 29.9
    {7, "30.1", 1, 9, 71, 76, kThunderSlight},
    {7, "30.1", 1, 9, 70, 76, kThunderSmall},  // humidity 70 fails only the first
    {7, "30.1", 1, 9, 80, 75, kFair24},        // 75 is never hot
    {6, "30.1", 3, 9, 80, 80, kThunderSlight},
    {8, "30.1", 2, 9, 80, 80, kThunderSmall},  // rising fast is not settled enough for the first
    {7, "30.1", 2, 9, 69, 76, kThunderSmall},
    {7, "30.1", 2, 9, 68, 76, kClearCooler},
    {1, "29.7", 4, 1, 50, 60, kStrongWinds},  // typed 29.7 is above 29.7
    {1, "29.6", 4, 1, 50, 60, kSevere},
    {5, "29.5", 4, 1, 50, 60, kSevere},
    {0, "29.8", 4, 1, 50, 60, kStrongWinds},   // wind 0 is "5 or less"
    {0, "29.6", 4, 1, 50, 60, kNoChange},
    {X, "29.8", 4, 1, 50, 60, kCirrus},        // not a number is no wind code at all
    {1, "x", 4, 1, 50, 60, kSevere},           // nor a pressure above anything
    {6, "29.0", 4, 1, 50, 60, kNoChange},
    {1, "25", 2, 1, 50, 60, kClearCooler},
    {9, "29.0", 3, 1, 50, 60, kClearCooler},
    {7, "29.0", 3, 1, 50, 60, kClearCooler},
    {6, "29.0", 2, 1, 50, 60, kClearCooler},   // no rule of its own for winds 6 and 8 rising
    {8, "29.0", 3, 1, 50, 60, kFair24},
    {6, "29.0", 1, 1, 50, 60, kFair24},
    {2, "29.99", 5, 1, 50, 60, kContinuedPrecip},
    {3, "29.0", 5, 1, 50, 60, kContinuedPrecip},
    {2, "30.0", 5, 1, 50, 60, kPrecip24to36},  // 30.0 is not below 30.0
    {2, "x", 5, 1, 50, 60, kPrecip24to36},
    {3, "30.0", 5, 1, 50, 60, kCirrus},
    {4, "30.5", 5, 3, 50, 60, kPrecip24to48},
    {5, "29.0", 1, 8, 50, 60, kPrecip24to48},
    {4, "30.51", 5, 1, 50, 60, kWarmer},
    {4, "30.5", 5, 1, 50, 60, kPrecipWithin24},
    {5, "29.0", 5, 1, 50, 60, kStrongWindsLower},
    {1, "29.0", 5, 1, 50, 60, kPrecip24to36},
    {3, "29.7", 1, 1, 50, 60, kCirrus},
    {3, "29.51", 1, 1, 50, 60, kFairToday},
    {3, "29.5", 1, 1, 50, 60, kNoChange},
    {3, "29.8", 1, 2, 50, 60, kChance50},
    {3, "29.01", 1, 3, 50, 60, kChance10},
    {3, "29.0", 1, 3, 50, 60, kNoChange},
    {3, "29.8", 1, 4, 50, 60, kChance90},
    {3, "29.8", 1, 5, 50, 60, kSlightPrecip},
    {3, "29.8", 1, 6, 69, 76, kThunderAlto},
    {3, "29.8", 1, 6, 68, 76, kHighWinds},
    {3, "29.8", 1, 6, 69, 75, kHighWinds},
    {3, "25", 1, 6, 50, 60, kHighWinds},
    {1, "29.8", 1, 7, 50, 60, kHighWinds},
    {1, "29.6", 1, 7, 50, 60, kNoChange},
    {5, "29.0", 1, 9, 50, 60, kFairToday},
    {4, "29.0", 1, 1, 50, 60, kFairToday},
    {9, "29.0", 1, 1, 50, 60, kFairToday},
    {10, "25", 0, 0, 0, 0, kNoChange},
    {X, "x", X, X, X, X, kNoChange},
};

TEST(StandRules, FirstRuleThatHoldsGivesTheOnlyForecast) {
    for (const Case& k : kCases) {
        // NaN stands for a pressure that could not be read, as it is neither above nor below any
        // limit. Hence {1, "x", 4} gives kSevere, as 29.6 does, and {2, "x", 5} gives
        // kPrecip24to36, as 30.0 does.
        float bp = std::nanf("");
        parse_float(k.bp, bp);
        std::string shown;
        // A returned line may be null, and appending a null pointer to a std::string is undefined,
        // hence the check.
        for (const char* line : stand_forecast({k.w, bp, k.bd, k.c, k.h, k.t}))
            if (line) shown += line;
        EXPECT_EQ(shown, k.expected) << "w=" << k.w.value_or(-999) << " bp=" << k.bp << " bd=" << k.bd.value_or(-999)
                                     << " c=" << k.c.value_or(-999) << " h=" << k.h.value_or(-999)
                                     << " t=" << k.t.value_or(-999);
    }
}

// run() gives 0 when the input runs out while the program still waits for it, and -1 when the
// function returns by itself; the two sessions differ only in the final k.
TEST(Stand, PrintsForecastUnderTheAnswersAndWaitsForAKey) {
    Session s;
    s.type("1\n29.7\n4\n1\n50\n60\n");
    EXPECT_EQ(s.run(stand), 0);  // waiting for the key when the input ran out
    const std::string& out = s.transcript();
    // Searching from the end proves there is no second one: a later form feed would give a
    // position above 0.
    EXPECT_EQ(out.rfind('\f'), 0u);  // one clear, before the first prompt
    EXPECT_NE(out.find("   Generalized Forcasting Routines.\nPlease Enter Numbers When Prompted...\n\n"
                       "What Direction is the Wind Comming FROM?\n\n"
                       "1. North  2. North East  3. East  4.South East  5. South\n"
                       "6. South West  7. West  8.North West  9.NO Wind\n1\n"
                       "Now Enter the Barometric Pressure.\n29.7\n"
                       "Enter the Number that Describes the Barometer Direction.\n\n"
                       "1.Steady\n2.Rising Fast\n3.Slowly Rising\n4.Falling Fast\n5.Slowly Falling\n4\n"
                       "Please Enter Number for Cloud Type.\n\n"
                       "1.Cirrus  2.Cumulonimbus  3.Stratus  4.Nimbostratus\n"
                       "5.Altostratus  6.Altocumulus  7.Cirrostratus\n8.Cumulus  9. No Clouds.\n1\n"
                       "Enter Current Humidity (Don't Use The Percent Sign!)\n50\n"
                       "Enter Current Temperature.\n60\n" +
                       kStrongWinds + "  Press Any Key to Continue\n"),
              std::string::npos);
    // The dialogue scrolls the 25-row screen; the bottom holds the end of it.
    EXPECT_EQ(s.row(20), "60");
    EXPECT_EQ(s.row(21), "Forcast: Strong Winds and Precipitation can be expected");
    EXPECT_EQ(s.row(22), " Within 6-24 hours with Lower Temperatures.");
    EXPECT_EQ(s.row(23), "  Press Any Key to Continue");
    // Rows count from 0, so this is the last of the 25, left empty by the newline after the
    // prompt.
    EXPECT_EQ(s.screen().cursor_row(), 24);

    Session again;
    again.type("1\n29.7\n4\n1\n50\n60\nk");
    EXPECT_EQ(again.run(stand), -1);  // one key press ends it
}

// A failed number read leaves its text pending, so one bad reply makes the later number reads fail
// as well. With "a3\nx\nkf" only the wind gets a value, 3; with "ax\nkf" nothing does.
TEST(Stand, ReplyThatIsNotANumberAnswersNoLaterScreen) {
    // Every read from the "x" on stops at it; the pause takes k and the menu f. Wind 3 would give
    // the fair-weather forecast with any pressure above 29.5.
    for (const char* keys : {"ax\nkf", "a3\nx\nkf"}) {
        Session s;
        s.type(keys);
        EXPECT_EQ(s.run(forcast), -1) << keys;
        // The forecast follows the last prompt with no echoed reply in between, because that read
        // stopped at the pending x and took no new line.
        EXPECT_NE(s.transcript().find("Enter Current Temperature.\n" + kNoChange + "  Press Any Key to Continue\n"),
                  std::string::npos)
            << keys;
    }
}

}  // namespace
}  // namespace nimbo::test
