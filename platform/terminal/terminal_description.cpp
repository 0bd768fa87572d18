#include "platform/terminal/terminal_description.hpp"

#include <cstdlib>

// Last: the description's header defines many short names as macros.
#include <term.h>

namespace nimbo {
namespace {

// A sequence as the terminal is to be sent it: without the description's padding marks ($<5>),
// delays written for terminals on slow lines, which the library would send as runs of NUL bytes;
// terminals now take sequences at full speed.
std::string sendable(const char* s) {
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/') ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

std::string load_terminal_description(int fd) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    int err = 0;
    if (setupterm(term, fd, &err) != 0) return std::string("the terminal type \"") + term + "\" is unknown";
    if (capability("cup").empty()) {
        del_curterm(cur_term);
        return std::string("the terminal type \"") + term + "\" cannot place the cursor";
    }
    return {};
}

std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return sendable(s);
}

bool capability_flag(const char* name) { return tigetflag(name) > 0; }

int capability_number(const char* name) {
    int n = tigetnum(name);
    return n >= 0 ? n : -1;
}

std::string with_parameters(const std::string& sequence, int a, int b, int c, int d) {
    if (sequence.empty()) return {};
    const char* s = tiparm(sequence.c_str(), a, b, c, d);
    return s ? sendable(s) : "";
}

}  // namespace nimbo
