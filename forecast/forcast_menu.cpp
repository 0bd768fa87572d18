// The forecast menu (main menu A): A generalized forecaster, B localized forecaster, C regional
// notice, D cloud pages, E database menu, F back to the main menu.
#include "forecast/forecast.hpp"
#include "platform/console.hpp"
#include "platform/menu.hpp"
#include "weatherlog/database.hpp"

namespace nimbo {

namespace {

constexpr MenuLine kLines[] = {
    {"\n"},
    {"\t\t              Forcast Menu\n\n"},
    {"\t\t        [A] Generalized Forcast.\n"},
    {"\t\t        [B] Localized Forcast.\n"},
    {"\t\t        [C] Info on Localized Forcast.\n"},
    {"\t\t        [D] Cloud Info.\n"},
    {"\t\t        [E] DataBase Menu.\n"},
    {"\t\t        [F] Main Menu.\n\n"},
    {"\t\t           Your Choice..."},
};

constexpr MenuChoice kChoices[] = {
    {'A', stand},
    {'B', local},
    {'C', forinfo},
    {'D', cldinfoa},
    {'E', database},
};

}  // namespace

void forcast() {
    run_menu(Menu{.background = 0, .text = 10, .cursor = -1 /* as the last screen left it */, .lines = kLines, .choices = kChoices, .leave = 'F'});
}

}  // namespace nimbo
