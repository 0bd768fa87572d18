// The localized forecaster (forecast menu B): cloud type and wind direction, then both seasonal
// wordings of the table's row.
#include "forecast/forecast.hpp"
#include "forecast/local_table.hpp"
#include "forecast/typed_code.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

void local() {
    _setbkcolor(1);
    _settextcolor(7);
    clr();
    printf("        Localized Forcasting Routines.\n\n");
    printf("Please Enter Number of Most Prominent Cloud Type.\n\n");
    printf("   1. Cirrus.\n");
    printf("   2. Altocumulus.\n");
    printf("   3. Altostratus.\n");
    printf("   4. Cumulus.\n");
    printf("   5. Stratocumulus.\n");
    printf("   6. Nimbostratus.\n");
    printf("   7. No Clouds, or less than 30 percent Coverage.\n");
    Code c = read_code();
    if (c == kClearSky) {
        clr();
        printf("If the sky is Clear or less than 30 percent Cloud Cover\n");
        printf("No Change for 12-36 Hours.\n");
        printf("               Hit Any key to Continue.\n");
        getkey(1);
        return;
    }
    clr();
    printf("Now Enter Wind Direction ( FROM ) If No Wind Use West.\n");
    printf("   1. North.\n");
    printf("   2. NorthEast.\n");
    printf("   3. East.\n");
    printf("   4. SouthEast.\n");
    printf("   5. South.\n");
    printf("   6. SouthWest.\n");
    printf("   7. West.\n");
    printf("   8. NorthWest\n");
    Code w = read_code();
    // Codes outside the lists (or not numbers) show no forecast and leave the screen as it is.
    if (const LocalForecast* row = c && w ? local_forecast(*c, *w) : nullptr) {
        clr();
        printf("FORCAST:\n");
        printf("%s", row->summer);
        printf("%s", row->winter);
    }
    printf(" Hit Any Key to Continue\n");
    getkey(1);
}

}  // namespace nimbo
