// Whether the terminal named by TERM can show the screen: the terminal library must know the
// type, and the type must be able to place the cursor.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <string>

namespace nimbo {

// Empty when it can; otherwise one line saying why not, for the user.
std::string unusable_terminal(int fd);

}  // namespace nimbo
