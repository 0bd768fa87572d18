// The scripts that complete the program's command line in bash and zsh, made from the options
// and commands the parser is given, so that they name what --help names.
#pragma once
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace nimbo {

// The script for shell ("bash" or "zsh") for app's options and commands. An option's values
// come from its type name: DIR a directory, FILE a file, "a|b|c" those words; a MONTH argument
// completes the month files that `list` shows (in the directory -C names).
std::string completion_script(const CLI::App& app, std::string_view shell);

}  // namespace nimbo
