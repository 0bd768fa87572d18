/*
 * Turns a station's optional TOML file into typed settings, giving up at the first fault.
 * read_settings fetches the file under a size cap and hands its text to parse_settings, which
 * checks one key at a time. Settings accepted before a fault stay in the result, so a caller has
 * to test ok() before using them. elevation_text stands apart and only formats a height.
 */
#include "weatherlog/station/station_settings.hpp"

#include <cmath>
#include <cstring>
#include "weatherlog/station/toml_text.hpp"

#include "platform/core/whole_file.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::station {

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;  // a few lines; anything larger is the wrong file

// A number within [least, most], an integer or a float; nothing (and why in *why) otherwise.
std::optional<double> number(const toml::node& v, double least, double most, std::string* why) {
    std::optional<double> d;
    // TOML keeps integers and floats as separate types, so 120 and 120.0 need a test each.
    if (const auto* i = v.as_integer()) d = static_cast<double>(i->get());
    else if (const auto* f = v.as_floating_point()) d = f->get();
    if (!d) {
        *why = "not a number";
        return std::nullopt;
    }
    // TOML allows nan and inf. A nan is neither below least nor above most, so without isfinite it
    // would pass the range test.
    if (!std::isfinite(*d) || *d < least || *d > most) {
        char text[64];
        std::snprintf(text, sizeof text, "not within %g to %g", least, most);
        *why = text;
        return std::nullopt;
    }
    return d;
}

bool has_control(std::string_view s) {
    // Unsigned, because the bytes of non-ASCII UTF-8 are negative where char is signed and would
    // all count as below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

SettingsRead parse_settings(std::string_view text, const std::string& file) {
    SettingsRead r;
    r.found = true;
    toml::table t;
    try {
        t = parse_toml(text, file);
    } catch (const toml::parse_error& e) {
        r.error = file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return r;
    }
    // The table is walked in key order, not file order: with faults in both units and elevation,
    // elevation is the one reported, wherever it stands.
    for (auto&& [key, value] : t) {
        const std::string k(key.str());
        std::string why;
        const auto* str = value.as_string();
        StationSettings& s = r.settings;
        if (k == "name") {
            if (!str || str->get().empty()) why = "not a text of one character or more";
            else if (has_control(str->get())) why = "has a control character";
            else s.name = str->get();
        } else if (k == "units") {
            if (str && units::parse_system(str->get())) s.units = units::parse_system(str->get());
            else why = "not \"us\" or \"metric\"";
        } else if (k == "normals") {
            if (str && parse_normals_period(str->get())) s.normals = parse_normals_period(str->get());
            else why = "not a period of years YYYY-YYYY such as \"1991-2020\", the first not after the last";
        } else if (k == "latitude") {
            s.latitude = number(value, -90, 90, &why);
        } else if (k == "longitude") {
            s.longitude = number(value, -180, 180, &why);
        } else if (k == "elevation") {
            s.elevation = number(value, -1000, 10000, &why);
        } else {
            why = "no such setting (name, units, normals, latitude, longitude, elevation)";
        }
        if (!why.empty()) {
            r.error = file + ":" + std::to_string(value.source().begin.line) + ": " + k + ": " + why;
            return r;
        }
    }
    return r;
}

SettingsRead read_settings(const std::string& dir) {
    const std::string path = file_path(dir, kSettingsFile);
    FileRead got = read_file(path, kMostBytes);
    SettingsRead r;
    switch (got.status) {
    case FileRead::read: return parse_settings(got.text(), path);
    // No file is no error: found stays false and ok() holds, with every setting absent.
    case FileRead::missing: return r;
    case FileRead::too_large: r.error = path + ": larger than " + std::to_string(kMostBytes) + " bytes"; break;
    case FileRead::not_regular: r.error = path + ": not a file"; break;
    case FileRead::cant_open:
    case FileRead::cant_read: r.error = path + ": cannot read: " + std::strerror(got.error); break;
    }
    // Only the failing cases get here: something is at the path but could not be used.
    r.found = true;
    return r;
}

std::string elevation_text(double metres, units::System system) {
    // Held to the tenth of a metre, shown whole in the system's unit.
    auto tenths = static_cast<std::int64_t>(std::llround(metres * 10));
    units::Shown v = units::show(units::Quantity::elevation, units::Exact{tenths, 10}, system);
    return v.text() + " " + units::shown_unit(units::Quantity::elevation, system).label;
}

}  // namespace nimbo::station
