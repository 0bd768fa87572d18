#include "platform/terminal/terminal_type.hpp"

#include <cstdlib>
#include <curses.h>
#include <term.h>

namespace nimbo {

std::string unusable_terminal(int fd) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    int err = 0;
    // The description is read and freed again here; the terminal library reads it anew.
    if (setupterm(term, fd, &err) != OK) return std::string("the terminal type \"") + term + "\" is unknown";
    char* cup = tigetstr("cup");
    bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    del_curterm(cur_term);
    if (!addressable) return std::string("the terminal type \"") + term + "\" cannot place the cursor";
    return {};
}

}  // namespace nimbo
