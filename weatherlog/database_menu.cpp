// The database menu: load, enter, search, save, help, delete, edit, report; I goes back.
#include "platform/console.hpp"
#include "platform/menu.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

namespace {

// Reads filename and top at each call, so the line follows a load or a delete.
void database_status() { printf("\tCurrent DataBase: %s             DataBase Records: %d\n\n", filename, top); }

// Printed in this order. An entry has either fixed text or, with a null text, a function for what
// changes at run time.
constexpr MenuLine kLines[] = {
    {"\n"},
    {"\t\t                DATABASE MENU \n"},
    {"\t\t               ~~~~~~~~~~~~~~~\n\n"},
    {nullptr, database_status},
    {"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"},
    {"\t\t\t[A] Load Data.\n"},
    {"\t\t\t[B] Enter Data.\n"},
    {"\t\t\t[C] Search For Date.\n"},
    {"\t\t\t[D] Save Data.\n"},
    {"\t\t\t[E] Data Base Help.\n"},
    {"\t\t\t[F] Delete Last Entry.\n"},
    {"\t\t\t[G] Edit Date.\n"},
    {"\t\t\t[H] Generate Monthly Report.\n"},
    {"\t\t\t[I] Exit Back To Previous Menu.\n\n"},
    {"\t\t\t    Your Choice..."},
};

constexpr MenuChoice kChoices[] = {
    {'A', load_data},
    {'B', enter_data},
    {'C', search_data},
    {'D', save_data},
    {'E', base_help},
    {'F', delete_last},
    {'G', edit},
    {'H', monthly},
};

}  // namespace

// Screens that set no colours of their own depend on the ones given here.
void database() {
    run_menu(Menu{.background = 3, .text = 0, .cursor = 1, .lines = kLines, .choices = kChoices, .leave = 'I'});
}

}  // namespace nimbo
