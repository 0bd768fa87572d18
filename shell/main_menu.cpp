// The main menu: A forecasts, B the database, C utilities, D information, E screen saver,
// F charts, G exit.
#include "calc/calc.hpp"
#include "charts/charts.hpp"
#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "platform/menu.hpp"
#include "saver/saver.hpp"
#include "shell/shell.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

namespace {

// Reads filename and top when it is called, so the line shows the month in memory at that moment;
// this is why kLines holds the function and not a text.
void database_status() { printf("\t    Current DataBase: %s            DataBase Records: %d\n", filename, top); }

constexpr MenuLine kLines[] = {
    {"\n"},
    {"  \t\t\t         MAIN MENU \n\n"},
    {nullptr, database_status},
    {"\t~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"},
    {" \t\t         [A] Forcast Menu. \n"},
    {" \t\t         [B] DataBase Menu.\n"},
    {" \t\t         [C] Utilities Menu.\n"},
    {" \t\t         [D] About This Program.\n"},
    {" \t\t         [E] Screen Saver.\n"},
    {" \t\t         [F] Chart Data.\n"},
    {" \t\t         [G] Exit Program.\n\n"},
    {" \t\t            Your Choice..."},
};

// G is not in this table because do_menu gives it to run_menu as the key that leaves.
constexpr MenuChoice kChoices[] = {
    {'A', forcast},
    {'B', database},
    {'C', conv},
    {'D', info},
    {'E', saver},
    {'F', chart},
};

}  // namespace

// Leaving the menu ends the program. The startup mode and the cursor are put back first, since
// nothing after exit runs here; it ends in the ProgramExit that run_program turns into a status.
void do_menu() {
    run_menu(Menu{.background = 15, .text = 1, .cursor = 1, .lines = kLines, .choices = kChoices, .leave = 'G'});
    _setvideomode(kStartupMode);
    _displaycursor(1);
    exit(0);
}

}  // namespace nimbo
