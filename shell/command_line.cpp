#include "shell/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/month_commands.hpp"

namespace nimbo {
namespace {

constexpr const char* kCommands = R"(Commands:
  nimbolarium [-C DIR]                          start the menu program
  nimbolarium [-C DIR] list [--all]             month files: name, records, first and last date
  nimbolarium [-C DIR] report MONTH             the month's report
  nimbolarium [-C DIR] export [--format csv|json] MONTH
                                                the records in use, to standard output
  nimbolarium [-C DIR] import [--force] CSVFILE MONTH
                                                save a CSV table as a month (- reads stdin)
Exit status: 0 success, 1 data or file error, 2 usage error.)";

// A month name as the load and save prompts take it: one word of at most 14 bytes.
bool month_name(const std::string& name) {
    return !name.empty() && name.size() <= 14 && name.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

bool read_all(const std::string& file, std::istream& in, std::string& text, std::ostream& err) {
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        err << "nimbolarium: " << file << ": cannot open: " << std::strerror(errno) << '\n';
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    text = std::move(s).str();
    return true;
}

}  // namespace

Invocation run_command_line(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app("A weather station log, forecaster and calculators for the terminal. With no command,\n"
                 "the menu program starts.",
                 "nimbolarium");
    app.set_version_flag("--version", "nimbolarium 8.0");
    app.footer(kCommands);
    std::string dir;
    app.add_option("-C,--dir", dir, "Take month names in DIR instead of the current directory")->type_name("DIR");
    app.require_subcommand(0, 1);

    bool all = false, force = false;
    std::string month, format = "csv", csv_file;
    CLI::App* list = app.add_subcommand("list", "List the month files in the directory");
    list->add_flag("--all", all, "Also list the other files, with the reason each is not a month file");
    CLI::App* report = app.add_subcommand("report", "Print the month's report");
    report->add_option("MONTH", month, "Month file")->required();
    CLI::App* exp = app.add_subcommand("export", "Write the month's records in use to standard output");
    exp->add_option("--format", format, "csv (the default) or json")->check(CLI::IsMember({"csv", "json"}));
    exp->add_option("MONTH", month, "Month file")->required();
    CLI::App* imp = app.add_subcommand("import", "Save the rows of a CSV table as a month file");
    imp->add_flag("--force", force, "Replace MONTH if it exists");
    imp->add_option("CSVFILE", csv_file, "CSV table with a header row; - reads standard input")->required();
    imp->add_option("MONTH", month, "Month file to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {false, app.exit(e, out, err)};
    } catch (const CLI::CallForVersion& e) {
        return {false, app.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        err << "nimbolarium: " << e.what() << "\nRun with --help for more information.\n";
        return {false, kExitUsage};
    }

    std::string csv;
    if (*imp) {
        if (!month_name(month)) {
            err << "nimbolarium: " << month << ": a month name is one word of at most 14 bytes\n";
            return {false, kExitUsage};
        }
        // The table is named relative to where the program was started, the month to DIR.
        if (!read_all(csv_file, in, csv, err)) return {false, kExitData};
    }
    if (!dir.empty()) {
        struct stat st;
        const char* why = nullptr;
        if (::stat(dir.c_str(), &st) != 0)
            why = errno == ENOENT ? "no such directory" : std::strerror(errno);
        else if (!S_ISDIR(st.st_mode))
            why = "not a directory";
        else if (::chdir(dir.c_str()) != 0)
            why = std::strerror(errno);
        if (why) {
            err << "nimbolarium: --dir " << dir << ": " << why << '\n';
            return {false, kExitUsage};
        }
    }
    if (*imp) return {false, import_month(csv, csv_file == "-" ? "<stdin>" : csv_file, month, force, err)};
    int status = kExitOk;
    if (*list) status = list_months(all, out, err);
    else if (*report) status = report_month(month, out, err);
    else if (*exp) status = export_month(month, format, out, err);
    else return {true, kExitOk};
    // A full disk or a closed pipe must not look like success.
    if (!out.flush()) {
        err << "nimbolarium: cannot write the output\n";
        return {false, kExitData};
    }
    return {false, status};
}

}  // namespace nimbo
