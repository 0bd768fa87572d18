// The forecast menu's text pages: the regional notice (C) and the two cloud pages (D).
#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

// Sets both colours itself but puts nothing back on return. The cursor stays hidden too, and the
// forecast menu, whose cursor setting is -1, takes it as this page left it.
void forinfo() {
    _setbkcolor(0);
    _settextcolor(9);
    _displaycursor(0);
    clr();
    printf("\n\n\n\n");
    printf("    ****************       Version 8.0 South East       ****************\n");
    printf("    ** This Versions Forcasting Routines are for the Following States **\n");
    printf("    ** Florida,Georgia,Alabama,N.C & S.C, Mississippi,Tennessee.      **\n");
    printf("    ** For a Version in your State See the Info Menu.                 **\n");
    printf("    ***************        Hit Any Key To Continue      ****************\n");
    // Holds the notice on screen; without the wait the function would return to the menu at once.
    getkey(1);
}

// Choice D of the forecast menu names only this function, which shows the first page and then
// calls cldinfob for the second. Colours and cursor are set once here for both.
void cldinfoa() {
    _setbkcolor(0);
    _settextcolor(10);
    _displaycursor(0);
    clr();
    // This page takes 22 lines and the next one 12, so together they would not fit on a 25-line
    // text screen.
    printf("                     CIRRUS\n");
    printf("High clouds 20,000 ft generally white in varied forms\n");
    printf("often fusing together to form cirrostratus which will give\n");
    printf("halos without blurring outline of sun or moon.\n\n");
    printf("                   ALTOCUMULUS\n");
    printf("Medium-high base above 8,000 often arranged in lines or waves\n");
    printf("occasional showers are possible, particularly with a cirrus\n");
    printf("overcast above.\n\n");
    printf("                  ALTOSTRATUS\n");
    printf("Medium-high (base above 8,000) flat or striated clouds, similar\n");
    printf("to thick cirrostratus but low and without halo effect.\n");
    printf("a steadily darkening cover could produce moderate rain or snow.\n\n");
    printf("                   CUMULUS\n");
    printf("Clouds with vertical development and may range from a few scattered\n");
    printf("puffs to thick billowing concentrations that will lead to\n");
    printf("Cumulonimbus and severe thunderstorms when tops reach cirrus\n");
    printf("heights. Tops are often dome-shaped, bases are nearly flat.\n\n");
    printf("               Hit Any Key to Continue.\n");
    // The key press has to come before the call below, because cldinfob starts by clearing the
    // screen.
    getkey(1);
    cldinfob();
}

// Meant to follow cldinfoa: called on its own it would show in whatever colours and cursor state
// the previous screen had left.
void cldinfob() {
    clr();  // in the colours, and with the hidden cursor, of the first page
    printf("                          STRATOCUMULUS\n");
    printf("These clouds are the roll clouds with flat bases at heights\n");
    printf("of 3 to 5,000 feet. Generally light gray with darker parts.\n");
    printf("While showers or snow flurries may fall from darker protions\n");
    printf("when an altostratus overcast exists above, they threaten more\n");
    printf("often than produce.\n\n");
    printf("                          NIMBOSTRATUS\n");
    printf("These clouds are low, dark and thick, sometimes without shape and\n");
    printf("with raged edges from which steady rain or snow falls.\n");
    printf("They are often accompanied by low flying black patches.\n");
    printf("             Hit Any Key to Continue\n");
    // This second key press ends both pages, since cldinfoa has nothing left to do after the call
    // and returns to its own caller.
    getkey(1);
}

}  // namespace nimbo
