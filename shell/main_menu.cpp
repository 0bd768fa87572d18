// The main menu: A forecasts, B the database, C utilities, D information, E screen saver,
// F charts, G exit.
#include "calc/calc.hpp"
#include "charts/charts.hpp"
#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "saver/saver.hpp"
#include "shell/shell.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo {

void do_menu() {
    signed char ch;
    do {
        _setbkcolor(15);
        _settextcolor(1);
        _displaycursor(1);
        clr();
        printf("\n");
        printf("  \t\t\t         MAIN MENU \n\n");
        printf("\t    Current DataBase: %s            DataBase Records: %d\n", filename, top);
        printf("\t~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
        printf(" \t\t         [A] Forcast Menu. \n");
        printf(" \t\t         [B] DataBase Menu.\n");
        printf(" \t\t         [C] Utilities Menu.\n");
        printf(" \t\t         [D] About This Program.\n");
        printf(" \t\t         [E] Screen Saver.\n");
        printf(" \t\t         [F] Chart Data.\n");
        printf(" \t\t         [G] Exit Program.\n\n");
        printf(" \t\t            Your Choice...");
        ch = static_cast<signed char>(toupper(getche()));
        switch (ch) {
        case 'A': forcast(); break;
        case 'B': database(); break;
        case 'C': conv(); break;
        case 'D': info(); break;
        case 'E': saver(); break;
        case 'F': chart(); break;
        default: break;
        }
    } while (ch != 'G');
    _setvideomode(kStartupMode);
    _displaycursor(1);
    exit(0);
}

}  // namespace nimbo
