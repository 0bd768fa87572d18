// The information page (main menu D).
#include "platform/console.hpp"
#include "shell/shell.hpp"
#include "platform/tools.hpp"

namespace nimbo {

namespace {
// The text inside the frame; each is printed padded to the frame's 58 columns.
constexpr const char* kBody[] = {
    "",
    "   A weather station program for the amateur observer:",
    "   a daily log kept one month at a time, a monthly",
    "   report, two forecasters, weather calculators, charts",
    "   of the month and a screen saver.",
    "",
    "   This version's forecasts are written for the South",
    "   East. Versions for other regions carry forecasting",
    "   routines and texts written for their own states: ask",
    "   the club that gave you this copy for your region's.",
    "",
};
}  // namespace

// The clock is read once on entry, so the page keeps showing the time at which it was opened.
// After the key the start screen is drawn again before control goes back to the caller.
void info() {
    std::int64_t now;
    time(&now);
    _setbkcolor(0);
    _settextcolor(9);
    _displaycursor(0);
    clr();
    printf("\n\n\n\n\n");
    printf("         ****************** Quorvalind's Nimbolarium ******************\n");
    // The precision cuts a longer text at 58 columns as the width pads a shorter one, so the right
    // border stays in line.
    for (const char* line : kBody) printf("         **%-58.58s**\n", line);
    // The text from ctime ends in a newline, so the four blanks after it start the next row and,
    // with the five below, make the usual margin of nine.
    printf("         **     Current Time & Date :   %s    ", ctime(&now));
    printf("     **                                                          **\n");
    printf("         **                 MASH A Key DUDE !!! :^}                  **\n");
    printf("         **************************************************************");
    getkey(1);
    start_screen();
}

}  // namespace nimbo
