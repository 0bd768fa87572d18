#include "shell/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/read_all.hpp"
#include "shell/month_commands.hpp"
#include "weatherlog/safe_save.hpp"
#include "weatherlog/weather.hpp"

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
    return !name.empty() && name.size() < sizeof filename && name.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

// A month's table is a few kilobytes; anything far larger (a device that never ends, the wrong
// file) is refused before it fills the memory.
constexpr std::size_t kMostTableBytes = 1 << 20;

// Reads the whole table, or says on err why it cannot: a read that fails part way must not
// pass for the end of a shorter table.
bool read_all(const std::string& file, std::istream& in, std::string& text, std::ostream& err) {
    const std::string shown = file == "-" ? "<stdin>" : file;
    auto too_large = [&] {
        err << "nimbolarium: " << shown << ": larger than " << kMostTableBytes << " bytes, too large for a month's table\n";
        return false;
    };
    char buf[65536];
    if (file == "-") {
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(in.gcount()));
            if (text.size() > kMostTableBytes) return too_large();
        }
        if (in.bad()) {
            err << "nimbolarium: " << shown << ": cannot read\n";
            return false;
        }
        return true;
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err << "nimbolarium: " << shown << ": cannot open: " << std::strerror(errno) << '\n';
        return false;
    }
    for (;;) {
        ssize_t n = nimbo::read_all(file_ops.read, fd, buf, sizeof buf);
        if (n < 0) {
            err << "nimbolarium: " << shown << ": cannot read: " << std::strerror(errno) << '\n';
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMostTableBytes) {
            ::close(fd);
            return too_large();
        }
        if (static_cast<std::size_t>(n) < sizeof buf) break;
    }
    ::close(fd);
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

    // A full disk or a closed pipe must not look like success.
    auto written = [&](int status) -> Invocation {
        if (!out.flush()) {
            err << "nimbolarium: cannot write the output\n";
            return {false, kExitData};
        }
        return {false, status};
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return written(app.exit(e, out, err));
    } catch (const CLI::CallForVersion& e) {
        return written(app.exit(e, out, err));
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
    return written(status);
}

}  // namespace nimbo
