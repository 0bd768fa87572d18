/*
 * Runs the menus from the text mode onward and turns the ProgramExit that ends them into a status.
 */
#include "platform/console.hpp"
#include "shell/shell.hpp"

namespace nimbo {

void program_main() {
    _setvideomode(kTextMode);
    start_screen();
    do_menu();
}

int run_program() {
    try {
        program_main();
    } catch (const ProgramExit& e) {
        return e.status;
    }
    return 0;
}

}  // namespace nimbo
