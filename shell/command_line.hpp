// The command line: options and commands, or the menu program when none is given.
#pragma once
#include <istream>
#include <ostream>

namespace nimbo {

struct Invocation {
    bool interactive;  // start the menu program (already in the directory --dir named)
    int status;        // otherwise the exit status of what ran
};

// Parses the arguments and runs the command they name. Help and version go to out, usage errors
// to err with status 2.
Invocation run_command_line(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace nimbo
