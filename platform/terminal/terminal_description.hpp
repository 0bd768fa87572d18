// The terminal's description from the terminal library's database (terminfo), the one place that
// reads it: whether TERM names a terminal that can show the screen, and its sequences, flags and
// numbers once it is loaded.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <string>

namespace nimbo {

// Loads the description of TERM for the terminal on fd. Empty when the terminal is known and
// can place the cursor; otherwise one line saying why not, for the user.
std::string load_terminal_description(int fd);

// From the loaded description: a sequence ("" where it has none), a flag, a number (-1 where it
// has none), and a sequence with its parameters filled in ("" where it has none).
std::string capability(const char* name);
bool capability_flag(const char* name);
int capability_number(const char* name);
std::string with_parameters(const std::string& sequence, int a, int b = 0, int c = 0, int d = 0);

}  // namespace nimbo
