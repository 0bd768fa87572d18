// The generalized forecaster (forecast menu A): six observations, then one forecast from the rule
// list, printed under the answers.
#include <cmath>

#include "forecast/forecast.hpp"
#include "forecast/stand_rules.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

namespace {
// One "%f" read; NaN when the reply is not a number, so that it passes no pressure test.
float read_pressure() {
    float value = std::nanf("");
    scanf("%f", &value);
    return value;
}
}  // namespace

void stand() {
    Observation o{};
    clr();  // in the forecast menu's colours, the cursor as it was
    printf("   Generalized Forcasting Routines.\n");
    printf("Please Enter Numbers When Prompted...\n\n");
    printf("What Direction is the Wind Comming FROM?\n\n");
    printf("1. North  2. North East  3. East  4.South East  5. South\n");
    printf("6. South West  7. West  8.North West  9.NO Wind\n");
    o.w = read_code();
    printf("Now Enter the Barometric Pressure.\n");
    o.bp = read_pressure();
    printf("Enter the Number that Describes the Barometer Direction.\n\n");
    printf("1.Steady\n");
    printf("2.Rising Fast\n");
    printf("3.Slowly Rising\n");
    printf("4.Falling Fast\n");
    printf("5.Slowly Falling\n");
    o.bd = read_code();
    printf("Please Enter Number for Cloud Type.\n\n");
    printf("1.Cirrus  2.Cumulonimbus  3.Stratus  4.Nimbostratus\n");
    printf("5.Altostratus  6.Altocumulus  7.Cirrostratus\n");
    printf("8.Cumulus  9. No Clouds.\n");
    o.c = read_code();
    printf("Enter Current Humidity (Don't Use The Percent Sign!)\n");
    o.h = read_code();
    printf("Enter Current Temperature.\n");
    o.t = read_code();
    for (const char* line : stand_forecast(o))
        if (line) printf("%s", line);  // the texts hold percent signs
    printf("  Press Any Key to Continue\n");
    getkey(1);
}

}  // namespace nimbo
