// Program entry, splash screen, main menu and the information page.
#pragma once

namespace nimbo {

void program_main();  // text mode, splash, main menu; ends by throwing ProgramExit
int run_program();    // program_main, returning the exit status
void start_screen();
void do_menu();
void info();

}  // namespace nimbo
