// Building the station's site in a directory: every page, each written only when it changed.
#pragma once
#include <string>
#include <vector>

#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo {

struct SiteOptions {
    std::string out;      // the site's top directory
    std::string station;  // the station's name, UTF-8
    bool force = false;   // write every page, changed or not
    bool prune = false;   // remove the pages of years and months the station no longer has
    std::optional<station::NormalsPeriod> normals = std::nullopt;  // the settings' period of the normals, if any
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
