// The scripts that complete the program's command line in bash and zsh, made from the options
// and commands the parser is given, so that they name what --help names.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace nimbo {

// What a value completes to, tagged on its option where the option is declared: a directory, a
// file, the month files that `list` shows (in the directory -C names), one of a few words, or
// nothing to offer. An option that takes a value and has no tag completes files.
enum class Completes { nothing, directory, file, month, words };

// Tags option o; words are what Completes::words offers. Returns o.
CLI::Option* completes(CLI::Option* o, Completes what, const std::vector<std::string>& words = {});

// The script for shell ("bash" or "zsh") for app's options and commands. The scripts offer month
// names exactly as they are, as shells quote file names, and evaluate nothing they find or the
// user typed: they ask the program for the names with --completion-months (month_names).
std::string completion_script(CLI::App& app, std::string_view shell);

}  // namespace nimbo
