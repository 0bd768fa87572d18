// The merge command: days from other programs' and the weather service's daily files into the
// month files of the directory.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace nimbo {

struct MergeCommand {
    CLI::App* app = nullptr;
    std::string from = "csv", map, units, names = "%Y-%m", format = "text";
    bool replace = false, dry_run = false, strict = false;
    std::vector<std::string> files;  // as given ("-" is standard input)
    std::vector<std::string> paths;  // where they are, taken before -C moves
    std::string map_path;
};
void add_merge_command(CLI::App& app, MergeCommand& c);

// Runs the merge in the current directory: 0 done (or nothing to do), 1 a data or file error,
// 2 a usage error (a map, a name); the report on out, problems on err.
int merge_command(const MergeCommand& c, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace nimbo
