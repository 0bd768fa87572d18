/*
 * Turns the arguments into one Invocation for the caller: the menu program to start, the exit
 * status of a command already run, or a drawing still to be run. Options and commands are declared
 * on a CLI::App bound to local variables, parsing fills those in, and the chain at the end runs
 * the command that was named. The order in between matters: the table for import is read before
 * the change to DIR, and month names are looked up after it. The status of a command that prints
 * passes through one last flush of the output, so that a failed write becomes a data error.
 */
#include "shell/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/program_identity.hpp"
#include "platform/core/whole_file.hpp"
#include "shell/command_options.hpp"
#include "shell/completion.hpp"
#include "shell/merge_command.hpp"
#include "shell/month_commands.hpp"
#include "shell/shown_argument.hpp"
#include "shell/site_command.hpp"
#include "shell/station_commands.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace nimbo {
namespace {

// Shown under the generated help. It is plain text, not drawn from the options declared below, so
// a command or option changed there has to be changed here by hand.
constexpr const char* kCommands = R"(Commands:
  nimbolarium [-C DIR]                          start the menu program
  nimbolarium [-C DIR] list [--all]             month files: name, records, first and last date
  nimbolarium [-C DIR] report [--units us|metric] MONTH
                                                the month's report
  nimbolarium [-C DIR] export MONTH             the records in use, as CSV or JSON
  nimbolarium [-C DIR] import [--force] [--dry-run] [--as-is] TABLE MONTH
                                                save a CSV or JSON table as a month (- reads stdin)
  nimbolarium [-C DIR] merge [--from KIND] [--map MAP] [--units us|metric] [--names PATTERN]
                       [--replace] [--dry-run] FILE...
                                                merge daily files' days into the month files
  nimbolarium [-C DIR] summary YYYY|YYYY-MM     the station's summary of a year or a month
  nimbolarium [-C DIR] normals [--period YYYY-YYYY]
                                                the station's normals by month and by day
  nimbolarium [-C DIR] records [--daily]        the station's records (--daily: of each day)
  nimbolarium [-C DIR] chart [--kind high|low|humidity|rain|snow|departure] WHAT
                                                WHAT: YYYY, YYYY-MM or a month file
  nimbolarium [-C DIR] site -o OUTDIR [--force] [--prune]
                                                the station's web site in OUTDIR
  (summary, normals, records, chart and site take the directory's month files, or --files FILE ...;
  --strict makes a left-out record an error; they and report take --units us|metric, by
  default station.toml's units, else NIMBOLARIUM_UNITS, else us)
Commands with results take -o FILE (saved whole, never over a month file) and --format.
Exit status: 0 success, 1 data or file error, 2 usage error.)";

// A month's table is a few kilobytes; anything far larger (a device that never ends, the wrong
// file) is refused before it fills the memory.
constexpr std::size_t kMostTableBytes = 1 << 20;

// Reads the whole table, or says on err why it cannot: a read that fails part way must not
// pass for the end of a shorter table.
bool read_all(const std::string& file, std::istream& in, std::string& text, std::ostream& err) {
    const std::string shown = file == "-" ? "<stdin>" : file;
    // Says why and gives false, so that both ways of reading can refuse in one return.
    auto too_large = [&] {
        err << "nimbolarium: " << shown << ": larger than " << kMostTableBytes << " bytes, too large for a month's table\n";
        return false;
    };
    char buf[65536];
    if (file == "-") {
        // The last block is usually short: read() then fails, but gcount() still tells how many
        // bytes came. 70000 bytes arrive as 65536 and 4464, and the next call, on a stream that
        // has already failed, gives 0 and ends the loop.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(in.gcount()));
            // Tested after each block, so an endless input is given up at most one buffer past the
            // limit; a table of exactly 1048576 bytes still passes.
            if (text.size() > kMostTableBytes) return too_large();
        }
        // The end of the input sets the eof and fail bits; the bad bit means that reading itself
        // broke off, and the text so far is not the whole table.
        if (in.bad()) {
            err << "nimbolarium: " << shown << ": cannot read\n";
            return false;
        }
        return true;
    }
    FileRead got = read_file(file, kMostTableBytes, ReadHow{.streams = true});
    switch (got.status) {
    case FileRead::read: text.assign(got.text()); return true;
    case FileRead::too_large: return too_large();
    case FileRead::cant_read: err << "nimbolarium: " << shown << ": cannot read: " << std::strerror(got.error) << '\n'; return false;
    // The reason shown is the system's text for a directory, not got.error.
    case FileRead::not_regular: err << "nimbolarium: " << shown << ": cannot read: " << std::strerror(EISDIR) << '\n'; return false;
    case FileRead::missing:
    case FileRead::cant_open: break;
    }
    err << "nimbolarium: " << shown << ": cannot open: " << std::strerror(got.error) << '\n';
    return false;
}

}  // namespace

Invocation run_command_line(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app("A weather station log, forecaster and calculators for the terminal. With no command,\n"
                 "the menu program starts.",
                 "nimbolarium");
    app.set_version_flag("--version", std::string("nimbolarium ") + program_version());
    app.footer(kCommands);
    // The parser keeps references to this and to the variables declared below, so they have to
    // live until the parse is done.
    std::string dir;
    completes(app.add_option("-C,--dir", dir, "Take month names in DIR instead of the current directory")->type_name("DIR"),
              Completes::directory);
    // No command at all is allowed and leads to the menu program at the end; more than one is not.
    app.require_subcommand(0, 1);
    std::string completion;
    add_choice_option(app, "--completion", completion, {"bash", "zsh"}, "Print the completion script for bash or zsh");
    // An empty group keeps the option out of --help, and commands_of passes over such options too,
    // so the completion scripts do not offer it.
    app.get_option("--completion")->group("");
    bool completion_months = false;  // what the completion scripts offer for a month
    app.add_flag("--completion-months", completion_months, "Print the month files' names, each ended by a zero byte")->group("");

    bool all = false;
    ImportChoices choices;
    // One month serves report, export and import, since at most one command is parsed.
    std::string month, table_file;
    CLI::App* list = app.add_subcommand("list", "List the month files in the directory");
    list->add_flag("--all", all, "Also list the other files, with the reason each is not a month file");
    Results list_results(*list, {"text", "csv", "json"});
    CLI::App* report = app.add_subcommand("report", "Print the month's report");
    add_month_argument(*report, month);
    Results report_results(*report, {"text", "csv", "json"});
    std::string report_units;
    add_units_option(*report, report_units);
    CLI::App* exp = app.add_subcommand("export", "Write the month's records in use");
    add_month_argument(*exp, month);
    Results export_results(*exp, {"csv", "json"});
    CLI::App* imp = app.add_subcommand("import", "Save the records of a CSV or JSON table as a month file");
    imp->add_flag("--force", choices.force, "Replace MONTH if it exists");
    imp->add_flag("--dry-run", choices.dry_run, "Check the table and report, writing nothing");
    imp->add_flag("--as-is", choices.as_is, "Take the values as they stand: no check of dates, temperatures, percentages and amounts");
    add_choice_option(*imp, "--format", choices.format, {"csv", "json"},
                      "The table's form; by default JSON when it starts with [");
    // Positional arguments are filled in the order they are declared, so TABLE has to come before
    // MONTH.
    imp->add_option("TABLE", table_file, "CSV or JSON table as export writes it; - reads standard input")
        ->required()
        ->type_name("FILE");
    completes(imp->get_option("TABLE"), Completes::file);
    add_month_argument(*imp, month, "Month file to write");
    StationCommands station;
    add_station_commands(app, station);
    SiteCommand site;
    add_site_command(app, site);
    MergeCommand merge;
    add_merge_command(app, merge);
    // These attach to subcommands that add_station_commands has to have made first.
    Results summary_results(*station.summary, {"text", "csv", "json"});
    Results normals_results(*station.normals, {"text", "csv", "json"});
    Results records_results(*station.records, {"text", "csv", "json"});

    // A full disk or a closed pipe must not look like success.
    auto written = [&](int status) -> Invocation {
        // Buffered output may fail only when it is flushed. The failure takes the place of the
        // command's own status, even when that was success.
        if (!out.flush()) {
            err << "nimbolarium: cannot write the output\n";
            return {false, kExitData};
        }
        return {false, status};
    };
    try {
        // Requests for help and version arrive as exceptions too. In CLI11 both derive from
        // ParseError, so their handlers stand before its own; after it they would not be reached,
        // and --help would end as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::CallForVersion& e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::ParseError& e) {
        // The words are passed without the program's name. With argc 0 the count would be -1, so
        // it is raised to 0 and the span is empty.
        err << "nimbolarium: " << usage_line(e.what(), std::span(argv + 1, static_cast<std::size_t>(std::max(argc - 1, 0))))
            << "\nRun with --help for more information.\n";
        return {false, kExitUsage};
    }
    // Comes once everything is declared, since the script is made from the app's options. A
    // command given along with it does not run.
    if (!completion.empty()) {
        out << completion_script(app, completion);
        return written(kExitOk);
    }

    std::string table;
    // The table is named relative to where the program was started, the month to DIR.
    if (*imp && !read_all(table_file, in, table, err)) return {false, kExitData};
    // stat() comes first so that a missing directory and a file that is not a directory get
    // messages of their own; chdir() then reports what is left, such as a missing permission. The
    // change holds for the whole process, so the menu program starts in DIR as well.
    if (!dir.empty()) {
        struct stat st;
        const char* why = nullptr;
        if (::stat(dir.c_str(), &st) != 0)
            why = errno == ENOENT ? "no such directory" : std::strerror(errno);
        else if (!S_ISDIR(st.st_mode))
            why = "not a directory";
        else if (::chdir(dir.c_str()) != 0)
            why = std::strerror(errno);
        // why is still null only when chdir() has succeeded. A wrong DIR is a usage error, status
        // 2, not a data error.
        if (why) {
            err << "nimbolarium: --dir " << shown_argument(dir) << ": " << why << '\n';
            return {false, kExitUsage};
        }
    }
    // Comes after the change of directory, since the completion scripts pass -C DIR along with the
    // flag and want that directory's months.
    if (completion_months) return written(month_names(out, err));
    const std::string shown_table = table_file == "-" ? "<stdin>" : table_file;
    int status = kExitOk;
    // A subcommand tests true when it was the one parsed. import has no Results, because what it
    // makes is a month file; its messages go straight to out and err.
    if (*imp) status = import_month(table, shown_table, month, choices, out, err);
    else if (*list)
        status = list_results.deliver([&](const ResultFormat& f, std::ostream& o) { return list_months(all, f, o, err); }, out, err);
    else if (*report)
        status = report_results.deliver([&](const ResultFormat& f, std::ostream& o) { return report_month(month, report_units, f, o, err); }, out, err);
    else if (*exp)
        status = export_results.deliver([&](const ResultFormat& f, std::ostream& o) { return export_month(month, f, o, err); }, out, err);
    else if (*station.summary)
        status = summary_results.deliver(
            [&](const ResultFormat& f, std::ostream& o) { return summary_command(station.source, station.period, f, o, err); },
            out, err);
    else if (*station.normals)
        status = normals_results.deliver(
            [&](const ResultFormat& f, std::ostream& o) { return normals_command(station.source, station.normals_period, f, o, err); },
            out, err);
    else if (*station.records)
        status = records_results.deliver(
            [&](const ResultFormat& f, std::ostream& o) { return records_command(station.source, f, o, err, station.daily); }, out,
            err);
    else if (*station.chart) {
        // Gives back either the drawing, which the caller runs, or nothing; in the second case
        // status, passed by address, is what gets returned below.
        auto draw = chart_command(station.source, station.kind, station.what, err, &status);
        if (draw) return {false, kExitOk, std::move(draw)};
    }
    else if (*site.app) status = site_command(site, out, err);
    else if (*merge.app) status = merge_command(merge, in, out, err);
    else return {true, kExitOk};
    return written(status);
}

}  // namespace nimbo
