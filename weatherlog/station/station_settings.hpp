// A station's own settings: station.toml in its directory, optional. Every key may be left out:
//
//     name = "Hill Farm"        the name in headings and the site's title (else the directory's)
//     units = "metric"          "us" or "metric": what the summaries, records, charts and site show
//     normals = "1991-2020"     the years the normals are taken over, first-last (as normals --period)
//     latitude = 52.1           degrees north (negative: south), -90 to 90
//     longitude = -1.25         degrees east (negative: west), -180 to 180
//     elevation = 120           metres above sea level, -1000 to 10000
//
// Anything else, a value of the wrong kind or out of range, or a file that does not read as
// TOML is an error naming the file and the line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/normals.hpp"

namespace nimbo::station {

constexpr const char* kSettingsFile = "station.toml";

struct StationSettings {
    std::optional<std::string> name;  // UTF-8, no control characters
    std::optional<units::System> units;
    std::optional<NormalsPeriod> normals;
    std::optional<double> latitude, longitude;  // degrees
    std::optional<double> elevation;            // metres
};

struct SettingsRead {
    bool found = false;  // the file is there (else every setting is absent)
    StationSettings settings;
    std::string error;   // "station.toml:3: units: "imperial" is not us or metric"; empty when sound
    bool ok() const { return error.empty(); }
};

// The settings of the station in dir ("." or empty: the working directory).
SettingsRead read_settings(const std::string& dir);
// The settings in text, with file the name its errors give.
SettingsRead parse_settings(std::string_view text, const std::string& file);

// The elevation as the system shows it: "120 m", "394 ft".
std::string elevation_text(double metres, units::System system);

}  // namespace nimbo::station
