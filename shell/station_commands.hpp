// The commands across the station's month files: summary, normals, records and chart. The station is
// every month file of the current directory, or the files named with --files. Each handler
// writes its results to out in the format given and its warnings and errors to err, and returns
// the exit status (0 done, 1 a data or file error, or a warning under --strict).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_options.hpp"
#include "weatherlog/month/units.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/station_settings.hpp"

namespace CLI {
class App;
}

namespace nimbo {

// Which files make the station, whether a warning is an error, and the units asked for.
struct StationSource {
    std::vector<std::string> files;  // empty: the directory's month files
    bool strict = false;
    bool no_cache = false;  // --no-cache: read every file, leaving the station's index alone
    std::string units;  // --units: "us", "metric", or empty when not given
};

// --files FILE ..., --strict, --no-cache and --units on a command that reads the station.
void add_station_options(CLI::App& cmd, StationSource& source);
// --units us|metric.
void add_units_option(CLI::App& cmd, std::string& units);

// What the station's commands show it as: its settings (station.toml in the working directory),
// its name (the settings' name, else the directory's) and the unit system (--units, else the
// settings' units, else NIMBOLARIUM_UNITS, else us).
struct StationView {
    station::StationSettings settings;
    std::string name;
    units::System units = units::System::us;
};
// Nothing, with one line on err, when station.toml or NIMBOLARIUM_UNITS is not sound: the
// command then ends with kExitUsage.
std::optional<StationView> station_view(const std::string& units_flag, std::ostream& err);

// Loads the station and says on err what it leaves out; nothing when it cannot be read, or when
// strict and something was left out.
std::unique_ptr<station::Station> read_station(const StationSource& source, std::ostream& err,
                                               station::Keep keep = station::Keep::observations);

int summary_command(const StationSource& source, const std::string& period, const ResultFormat& format, std::ostream& out,
                    std::ostream& err);
// period: YYYY-YYYY, or empty for the station's own choice.
int normals_command(const StationSource& source, const std::string& period, const ResultFormat& format, std::ostream& out,
                    std::ostream& err);
// daily: the records of each calendar day instead of the all-time and monthly ones.
int records_command(const StationSource& source, const ResultFormat& format, std::ostream& out, std::ostream& err,
                    bool daily = false);

// A chart to draw on the terminal: run, once the terminal is the console's, it shows the chart
// until a key and returns the exit status, with why in message when it could not draw it.
using TerminalDrawing = std::function<int(std::string& message)>;
// Works out the chart of what (a year, a month of the station, or a month file's name) before
// any terminal is opened: the drawing, or nothing and the exit status in *status.
TerminalDrawing chart_command(const StationSource& source, std::string_view kind, const std::string& what,
                              std::ostream& err, int* status);

// The commands' definitions on the command line, and what they were given.
struct StationCommands {
    CLI::App* summary = nullptr;
    CLI::App* normals = nullptr;
    CLI::App* records = nullptr;
    CLI::App* chart = nullptr;
    StationSource source;
    std::string period, normals_period, kind = "high", what;
    bool daily = false;
};
void add_station_commands(CLI::App& app, StationCommands& c);

}  // namespace nimbo
