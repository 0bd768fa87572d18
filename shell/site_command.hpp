// `site -o OUTDIR`: the station's static web site of the directory's month files (or those named
// with --files).
#pragma once
#include <ostream>
#include <string>

#include "shell/station_commands.hpp"

namespace CLI {
class App;
}

namespace nimbo {

struct SiteCommand {
    CLI::App* app = nullptr;
    std::string out;  // made absolute as it is read, before -C changes the directory
    bool force = false, prune = false;
    StationSource source;  // --files, --strict
};
void add_site_command(CLI::App& app, SiteCommand& c);

// Builds the site of the station's month files; says on out what it wrote and on err what the
// station leaves out, as summary does, and (one line) why it could not. Returns the exit status.
int site_command(const SiteCommand& c, std::ostream& out, std::ostream& err);

}  // namespace nimbo
