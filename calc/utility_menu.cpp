// The utility menu: A to D unit conversions, E to G comfort indices, H the database menu, I back.
#include "calc/calc.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"

namespace nimbo {

void conv() {
    char ch;
    do {
        _setbkcolor(0);
        _settextcolor(9);
        clr();
        printf("\n");
        printf("\t\t            Utility Menu\n\n");
        printf("\t\t     [A] Fahrenheit to Celcius.\n");
        printf("\t\t     [B] Celcius to Fahrenheit.\n");
        printf("\t\t     [C] Centimeters to Inches.\n");
        printf("\t\t     [D] Inches to Centimeters.\n");
        printf("\t\t     [E] Wind Chill.\n");
        printf("\t\t     [F] Dew Point.\n");
        printf("\t\t     [G] Temperature Humidity Index.\n");
        printf("\t\t     [H] DataBase Menu.\n");
        printf("\t\t     [I] Main Menu.\n\n");
        printf("\t\t         Your Choice...");
        ch = static_cast<char>(toupper(getche()));
        switch (ch) {
        case 'A': fahr(); break;
        case 'B': cel(); break;
        case 'C': cen(); break;
        case 'D': inc(); break;
        case 'E': chill(); break;
        case 'F': dew(); break;
        case 'G': thix(); break;
        case 'H': database(); break;
        default: break;
        }
    } while (ch != 'I');
}

}  // namespace nimbo
