// The command line: options and commands, or the menu program when none is given.
#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace nimbo {

struct Invocation {
    bool interactive;  // start the menu program (already in the directory --dir named)
    int status;        // otherwise the exit status of what ran
    // A command that draws on the terminal (a chart): main() makes the terminal the console's,
    // runs it, gives the terminal back, and then writes its message (when it sets one) on stderr.
    std::function<int(std::string& message)> draw = nullptr;
};

// Parses the arguments and runs the command they name. Help and version go to out, usage errors
// to err with status 2.
Invocation run_command_line(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace nimbo
