/*
 * Defines the site subcommand and runs it. Settings and units are settled first, then the month
 * files are read, and only a station with at least one record reaches build_site. Unsound settings
 * end with the usage status, whatever fails after them with the data status. The line of counts
 * goes to out, warnings and failures to err.
 */
#include "shell/site_command.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "platform/core/cp437.hpp"
#include "shell/completion.hpp"
#include "shell/month_commands.hpp"
#include "shell/station_commands.hpp"
#include "site/site_build.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo {

void add_site_command(CLI::App& app, SiteCommand& c) {
    c.app = app.add_subcommand("site", "Write the station's web site of its month files");
    c.app->add_option("-o,--output,--out", c.out, "The site's directory, made if missing")
        ->required()
        ->type_name("OUTDIR")
        ->transform([](std::string path) {
            // With an error_code a failure does not throw inside the parser; the path then stays
            // as typed.
            std::error_code ec;
            auto whole = std::filesystem::absolute(path, ec);
            return ec ? path : whole.lexically_normal().string();
        });
    completes(c.app->get_option("--output"), Completes::directory);
    c.app->add_flag("--force", c.force, "Write every page, changed or not");
    c.app->add_flag("--prune", c.prune, "Remove the pages of months and years gone");
    add_station_options(*c.app, c.source);
}

int site_command(const SiteCommand& c, std::ostream& out, std::ostream& err) {
    std::optional<StationView> view = station_view(c.source.units, err);
    if (!view) return kExitUsage;
    auto s = read_station(c.source, err, station::Keep::records);
    if (!s) return kExitData;
    if (!s->first_year()) {
        err << "nimbolarium: no month file here has a record to show\n";
        return kExitData;
    }
    SiteOptions options{c.out, view->name, view->units, view->settings, c.force, c.prune};
    SiteCounts counts;
    std::string why;
    bool built = build_site(*s, options, counts, why);
    // Warnings are written before the result is looked at, so a failed build still tells those
    // gathered up to then.
    for (const std::string& w : counts.warnings) err << "nimbolarium: " << shown_text(w) << '\n';
    if (!built) {
        err << "nimbolarium: " << shown_text(why) << '\n';
        return kExitData;
    }
    out << counts.pages << " files: " << counts.written << " written, " << counts.unchanged << " unchanged";
    if (c.prune) out << ", " << counts.removed << " removed";
    out << '\n';
    return kExitOk;
}

}  // namespace nimbo
