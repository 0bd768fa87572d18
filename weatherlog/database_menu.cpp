// The database menu: load, enter, search, save, help, delete, edit, report; I goes back.
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo {

void database() {
    signed char ch;
    do {
        _setbkcolor(3);
        _settextcolor(0);
        _displaycursor(1);
        clr();
        printf("\n");
        printf("\t\t                DATABASE MENU \n");
        printf("\t\t               ~~~~~~~~~~~~~~~\n\n");
        printf("\tCurrent DataBase: %s             DataBase Records: %d\n\n", filename, top);
        printf("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
        printf("\t\t\t[A] Load Data.\n");
        printf("\t\t\t[B] Enter Data.\n");
        printf("\t\t\t[C] Search For Date.\n");
        printf("\t\t\t[D] Save Data.\n");
        printf("\t\t\t[E] Data Base Help.\n");
        printf("\t\t\t[F] Delete Last Entry.\n");
        printf("\t\t\t[G] Edit Date.\n");
        printf("\t\t\t[H] Generate Monthly Report.\n");
        printf("\t\t\t[I] Exit Back To Previous Menu.\n\n");
        printf("\t\t\t    Your Choice...");
        ch = static_cast<signed char>(toupper(getche()));
        switch (ch) {
        case 'A': load_data(); break;
        case 'B': enter_data(); break;
        case 'C': search_data(); break;
        case 'D': save_data(); break;
        case 'E': base_help(); break;
        case 'F': delete_last(); break;
        case 'G': edit(); break;
        case 'H': monthly(); break;
        default: break;
        }
    } while (ch != 'I');
}

}  // namespace nimbo
