// The forecast menu (main menu A): A generalized forecaster, B localized forecaster, C regional
// notice, D cloud pages, E database menu, F back to the main menu.
#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"

namespace nimbo {

void forcast() {
    char ch;
    do {
        _setbkcolor(0);
        _settextcolor(10);  // the cursor stays as the last screen left it
        clr();
        printf("\n");
        printf("\t\t              Forcast Menu\n\n");
        printf("\t\t        [A] Generalized Forcast.\n");
        printf("\t\t        [B] Localized Forcast.\n");
        printf("\t\t        [C] Info on Localized Forcast.\n");
        printf("\t\t        [D] Cloud Info.\n");
        printf("\t\t        [E] DataBase Menu.\n");
        printf("\t\t        [F] Main Menu.\n\n");
        printf("\t\t           Your Choice...");
        ch = static_cast<char>(toupper(getche()));
        switch (ch) {
        case 'A': stand(); break;
        case 'B': local(); break;
        case 'C': forinfo(); break;
        case 'D': cldinfoa(); break;
        case 'E': database(); break;
        default: break;
        }
    } while (ch != 'F');
}

}  // namespace nimbo
