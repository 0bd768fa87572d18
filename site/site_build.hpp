// Building the station's site in a directory: every page, each written only when it changed.
#pragma once
#include <string>
#include <vector>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/station_settings.hpp"

namespace nimbo {

struct SiteOptions {
    std::string out;      // the site's top directory
    std::string station;  // the station's name, UTF-8
    units::System units = units::System::us;   // what every figure, label and chart is shown in
    station::StationSettings settings = {};    // the station's place, shown on the index
    bool force = false;   // write every page, changed or not
    bool prune = false;   // remove the pages of years and months the station no longer has
};

struct SiteCounts {
    int pages = 0, written = 0, unchanged = 0, removed = 0;
    std::vector<std::string> warnings;  // what the build left alone or passed over, a line each
};

// Every page from the station as it was loaded (with its records: Keep::records), no month file
// read again. False with the reason in error (one line) when a page cannot be written, or when
// the station was loaded without its records.
bool build_site(const station::Station& s, const SiteOptions& options, SiteCounts& counts, std::string& error);

}  // namespace nimbo
