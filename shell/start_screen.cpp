/*
 * Sets the colours, hides the cursor and clears the console, then prints a banner and holds it for
 * speed; the cursor is still hidden on return.
 */
#include "platform/console.hpp"
#include "shell/shell.hpp"
#include "platform/tools.hpp"

namespace nimbo {

void start_screen() {
    _setbkcolor(0);
    _settextcolor(9);
    _displaycursor(0);
    clr();
    printf(" \n\n\n");
    printf("\t\t ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
    printf("\t\t|    Welcome to Quorvalind's Nimbolarium     |\n");
    printf("\t\t|          Version 8.0 South East            |\n");
    printf("\t\t ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
    delay(speed);
}

}  // namespace nimbo
