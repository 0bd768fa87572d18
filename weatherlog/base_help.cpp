// The database help page.
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"

namespace nimbo {

// Prints fixed text and touches no record. The colours and the hidden cursor are not put back
// here, so whatever draws next has to set its own.
void base_help() {
    _setbkcolor(0);
    _settextcolor(9);
    _displaycursor(0);
    clr();
    printf("This Database is designed to save ONE month's Weather Info.\n");
    // Only a notice: nothing on this page enforces the limit.
    printf("There is a MAX of 31 RECORDS ONLY ( Make Cents) per Month.\n");
    printf("ALL data exept barometer and rain, snow fall are whole numbers.\n");
    printf("Barometer and rain,snow can be entered with fractions  .02 3.4 ect\n");
    printf("I recommend Saving the Data with the Current Months Name.\n");
    printf("You must LOAD your Data ( of course ) before ADDING \n");
    printf("the next days Info, or Searching Data you Already Entered.\n");
    printf("It is VERY IMPORTANT you do this as the program WRITES OVER\n");
    printf("The file at every SAVE... If you use the SAME NAME... \n\n");
    printf("               Hit Any Key to Continue.");
    // Holds the page until a key comes; otherwise the caller could draw over it at once.
    getkey(1);
}

}  // namespace nimbo
