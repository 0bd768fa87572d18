/*
 * Merges the days of daily files into month files in stages: the options are checked, the day map
 * is read, the inputs are gathered into one DayList, the list is sorted and joined, a plan is
 * worked out from it, and the plan is written. A stage that finds a problem returns its exit
 * status at once, so writing starts only after all inputs are read and the plan has no refusals.
 * An input keeps one index throughout, in the command's files and paths, the list's file_names and
 * per_file, and the plan's counts. The report goes to out, problems and progress to err.
 */
#include "shell/merge_command.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/cp437.hpp"
#include "shell/command_options.hpp"
#include "shell/completion.hpp"
#include "shell/month_commands.hpp"
#include "weatherlog/merge/day_map.hpp"
#include "weatherlog/merge/merge_plan.hpp"
#include "weatherlog/merge/month_names.hpp"
#include "weatherlog/merge/read_days.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo {
namespace {

using namespace nimbo::merge;

// 1,048,576 bytes. A longer map is refused as one that cannot be read, not cut short.
constexpr std::size_t kMostMapBytes = 1 << 20;

// Ties a relative path to the directory the program is in when the option is parsed: "days.csv"
// given in /data becomes "/data/days.csv". "-" stays as it is because read_input compares it to
// choose standard input. When getcwd fails, the path is returned as given.
std::string anchored(const std::string& v) {
    if (v == "-" || v.starts_with('/')) return v;
    char here[4096];
    return ::getcwd(here, sizeof here) ? std::string(here) + "/" + v : v;
}

// 36524 as "36,524".
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come, this one included, are a multiple of
        // three: in 36524 that is at i = 2, as 5 - 2 = 3. Testing i keeps 365240 from starting
        // with a comma.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

// Only exactly 1 takes the singular, so 0 gives "0 days".
std::string plural(long long n, const char* one, const char* many) { return grouped(n) + " " + (n == 1 ? one : many); }

// A bar on standard error while a merge that has taken more than a second goes on, when it is a
// terminal; the line is cleared at the end.
class ProgressBar {
public:
    // The terminal test is made on the process's standard error, not on err, so the answer fits
    // only when err writes there.
    explicit ProgressBar(std::ostream& err) : err_(err), shown_(::isatty(STDERR_FILENO) == 1) {}
    // The 60 blanks must cover the longest line step draws: 11 characters of "working out", 2 + 30
    // + 2 for the bar and its brackets, and 4 for "100%", 49 in all. A longer label may need more.
    ~ProgressBar() {
        if (drawn_) err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
    }
    // Draws nothing in the first second and then at most once in 100 ms, except that the step
    // where done equals total is not held back by the 100 ms. A total of 0 returns early, which
    // keeps the divisions below sound. done must not exceed total, since 30 - filled is unsigned;
    // 45 of 90 gives 15 marks and 50%.
    void step(const char* what, std::size_t done, std::size_t total) {
        if (!shown_ || total == 0) return;
        auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || (drawn_ && now - last_ < std::chrono::milliseconds(100) && done != total)) return;
        last_ = now;
        drawn_ = true;
        std::size_t filled = done * 30 / total;
        err_ << "\r" << what << " [" << std::string(filled, '#') << std::string(30 - filled, '.') << "] " << done * 100 / total
             << "%" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    bool drawn_ = false;
    // start_ is taken when the bar is made, so the first second counts from there across both
    // planning and writing. last_ is read only once drawn_ is true, when step has set it.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_;
};

// Any other text falls through to csv, so a new kind needs a line here as well as a word in the
// choices of --from.
SourceKind kind_of(const std::string& from) {
    if (from == "ghcn-dly") return SourceKind::ghcn_dly;
    if (from == "ghcnd-csv") return SourceKind::ghcnd_csv;
    if (from == "nimbolarium") return SourceKind::nimbolarium;
    return SourceKind::csv;
}

// Appends the stream to text in blocks. The last block is mostly short: read then fails, but
// gcount still tells how many bytes came, so they are kept and the next turn ends the loop. The
// limit is tested after each append, so on a false return text may hold up to one block more than
// most. Reaching the end of the stream is success.
bool read_text(std::istream& in, std::string& text, std::size_t most) {
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > most) return false;
    }
    return !in.bad();
}

// Reads one input into the list; the exit status when it cannot be.
int read_input(const MergeCommand& c, std::size_t i, const DayMap& map, const std::string& map_name, std::istream& stdin_,
               DayList& list, std::ostream& err) {
    const std::string& shown = list.file_names[i];
    std::ifstream file;
    std::istream* in = &stdin_;
    if (c.paths[i] != "-") {
        struct stat st;
        // On Linux a directory can be opened as a file and fails only when read, so it is caught
        // here with a message of its own. When stat itself fails, the open below reports the
        // reason.
        if (::stat(c.paths[i].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            err << "nimbolarium: " << shown << ": a directory, not a daily file\n";
            return kExitData;
        }
        file.open(c.paths[i], std::ios::binary);
        if (!file) {
            err << "nimbolarium: " << shown << ": cannot open: " << std::strerror(errno) << '\n';
            return kExitData;
        }
        in = &file;
    }
    ReadInput input{shown, static_cast<std::uint32_t>(i), &map, map_name, {}};
    if (kind_of(c.from) == SourceKind::nimbolarium && c.files[i] != "-") {
        // Only the last part of the path is searched for a year: "old/2024-07.csv" gives
        // "2024-07.csv". Without a slash rfind returns npos, and npos + 1 wraps to 0, which keeps
        // the whole name.
        std::string base = c.files[i].substr(c.files[i].rfind('/') + 1);
        input.name_year = station::year_in_name(base);
    }
    std::string why;
    ReadStatus got = ReadStatus::ok;
    const SourceKind kind = kind_of(c.from);
    if (kind == SourceKind::ghcn_dly) {
        got = read_ghcn_days(*in, input, list, &why);
    } else {
        // The program's own export may be JSON: an array from its first byte that is not blank.
        int first = 0;
        while ((first = in->peek()) == ' ' || first == '\n' || first == '\r' || first == '\t') in->get();
        // Peeking left the bracket in the stream, so the JSON reader still gets the whole array.
        // Any other first byte, or the end of an empty input, goes to the table reader.
        if (kind == SourceKind::nimbolarium && first == '[') {
            std::string text;
            // JSON is held in memory whole before it is parsed, hence a limit of 1,073,741,824
            // bytes; tables are read straight from the stream. Too long an input and a failed read
            // give the same message.
            if (!read_text(*in, text, std::size_t(1) << 30)) {
                err << "nimbolarium: " << shown << ": cannot read\n";
                return kExitData;
            }
            got = read_json_days(text, input, list, &why);
        } else {
            got = read_table_days(*in, input, list, &why);
        }
    }
    if (got == ReadStatus::ok) return kExitOk;
    // A fault in the map is a usage error, as it is when merge_command reads the map, and its text
    // is printed without the program's name in both places.
    err << (got == ReadStatus::map_problem ? "" : "nimbolarium: ") << why << '\n';
    return got == ReadStatus::map_problem ? kExitUsage : kExitData;
}

void print_lines(const std::vector<std::string>& lines, std::ostream& o) {
    for (const std::string& l : lines) o << l << '\n';
}

// An empty list gives "none", so that the closing message of a stopped merge still reads as a
// sentence.
std::string names_list(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + shown_text(n);
    return out.empty() ? "none" : out;
}

}  // namespace

// The options and the callbacks below keep references into c, so c must stay alive and in place
// until parsing has ended.
void add_merge_command(CLI::App& app, MergeCommand& c) {
    c.app = app.add_subcommand("merge", "Merge the days of daily files into the month files");
    add_choice_option(*c.app, "--from", c.from, {"csv", "ghcn-dly", "ghcnd-csv", "nimbolarium"},
                      "The files' kind: csv (by --map, the default), ghcn-dly, ghcnd-csv or nimbolarium");
    // map keeps the text as typed, for messages, while map_path is what merge_command opens.
    completes(c.app->add_option("--map", c.map, "How the columns become fields (TOML)")->type_name("MAP")->each([&c](const std::string& v) {
        c.map_path = anchored(v);
    }), Completes::file);
    add_choice_option(*c.app, "--units", c.units, {"us", "metric"}, "Units of the values whose map gives none (us by default)");
    completes(c.app->add_option("--names", c.names, "Names of new month files (%Y %y %m %b; %Y-%m by default)")->type_name("PATTERN"),
              Completes::nothing);
    c.app->add_flag("--replace", c.replace, "Replace the values of days already in a month where the files differ");
    c.app->add_flag("--dry-run", c.dry_run, "Report everything, write nothing");
    c.app->add_flag("--strict", c.strict, "A line whose date does not parse or names no day is an error");
    add_choice_option(*c.app, "--format", c.format, {"text", "json"}, "Form of the report: text (the default) or json");
    // Each FILE adds one entry to files and one to paths, so the two keep the same length and
    // order; read_input uses one index for both.
    completes(c.app->add_option("FILE", c.files, "Daily files; - reads standard input")->required()->each([&c](const std::string& v) {
        c.paths.push_back(anchored(v));
    }), Completes::file);
}

int merge_command(const MergeCommand& c, std::istream& in, std::ostream& out, std::ostream& err) {
    SourceKind kind = kind_of(c.from);
    // These checks need nothing but the options, so they come before any file is opened.
    if (auto why = names_problem(c.names)) {
        err << "nimbolarium: --names " << shown_text(c.names) << ": " << *why << '\n';
        return kExitUsage;
    }
    if (kind == SourceKind::ghcnd_csv && c.units.empty()) {
        err << "nimbolarium: --from ghcnd-csv needs --units us or metric: the file does not say which it has\n";
        return kExitUsage;
    }
    if (kind == SourceKind::csv && c.map.empty()) {
        err << "nimbolarium: --from csv needs --map MAP to say what the columns are\n";
        return kExitUsage;
    }
    // Without --units this is false, which stands for us. ghcnd-csv cannot get here without units,
    // so the default serves the other kinds only.
    const bool metric = c.units == "metric";
    // The built-in map and a name such as "--from ghcn-dly" serve until --map replaces both; for
    // csv that is certain by now, as an empty map was refused above.
    std::string map_text(builtin_map(kind, metric)), map_name = "--from " + c.from;
    if (!c.map.empty()) {
        map_name = c.map;
        map_text.clear();
        std::ifstream m(c.map_path, std::ios::binary);
        if (!m || !read_text(m, map_text, kMostMapBytes)) {
            err << "nimbolarium: " << shown_text(c.map) << ": cannot read the map\n";
            return kExitUsage;
        }
    }
    MapRead map = read_day_map(map_text, map_name, kind, metric);
    if (!map.map) {
        err << map.problem << '\n';
        return kExitUsage;
    }

    // file_names and per_file get their full length before the first read, because read_input and
    // the counts are indexed by input. The first input that cannot be read ends the run, even if
    // others before it were read well.
    DayList list;
    for (const std::string& f : c.files) list.file_names.push_back(f == "-" ? "<stdin>" : shown_text(f));
    list.per_file.resize(c.files.size());
    for (std::size_t i = 0; i < c.files.size(); ++i)
        if (int status = read_input(c, i, *map.map, map_name, in, list, err); status != kExitOk) return status;
    sort_and_join(list);

    // Warnings are told and the merge goes on, while a single problem ends it. The more_ counts
    // stand for entries beyond those in the lists.
    print_lines(list.warnings, err);
    if (list.more_warnings) err << "and " << plural(list.more_warnings, "more line", "more lines") << " left out\n";
    if (!list.problems.empty()) {
        print_lines(list.problems, err);
        if (list.more_problems) err << "and " << plural(list.more_problems, "more value", "more values") << " refused\n";
        err << "nimbolarium: nothing written\n";
        return kExitData;
    }
    // Tested after all inputs are read and the warnings printed, so that --strict shows the lines
    // of every file before it refuses.
    bool lines_left_out = false;
    for (const auto& f : list.per_file) lines_left_out = lines_left_out || f.lines_left_out > 0;
    if (c.strict && lines_left_out) {
        err << "nimbolarium: lines left out (--strict); nothing written\n";
        return kExitData;
    }

    ProgressBar bar(err);
    MergeChoices choices{c.replace, c.names};
    MergePlan plan = plan_merge(list, choices, [&](std::size_t done, std::size_t total) { bar.step("working out", done, total); });
    if (!plan.refusals.empty()) {
        print_lines(plan.refusals, err);
        if (plan.more_refusals) err << "and " << plural(plan.more_refusals, "more value", "more values") << " refused\n";
        err << "nimbolarium: nothing written\n";
        // A refusal caused by the options and one caused by the data differ only in the exit
        // status.
        return plan.usage_refusal ? kExitUsage : kExitData;
    }

    std::vector<std::string> written, not_written;
    std::string failure;
    // In a dry run, or with nothing to change, both lists and failure stay empty, and the report
    // below relies on that.
    if (!c.dry_run && !plan.changes.empty()) {
        bool ok = write_merge(list, choices, plan, &written,
                              &failure, [&](std::size_t done, std::size_t total) { bar.step("writing", done, total); });
        // After a stop, what is not in written was not reached or failed: with changes A, B and C
        // and only A written, not_written gets B and C.
        if (!ok)
            for (const MonthChange& m : plan.changes)
                if (std::find(written.begin(), written.end(), m.file) == written.end()) not_written.push_back(m.file);
    }

    if (c.format == "json") {
        nlohmann::json files = nlohmann::json::array();
        for (std::size_t i = 0; i < plan.counts.size(); ++i) {
            const FileCounts& k = plan.counts[i];
            files.push_back({{"file", list.file_names[i]}, {"days", k.days}, {"months", k.months}, {"new", k.new_months},
                             {"changed", k.changed_months}, {"conflicts", k.conflicts}, {"values_left_out", k.values_left_out},
                             {"days_left_out", k.days_left_out}, {"lines_left_out", list.per_file[i].lines_left_out}});
        }
        nlohmann::json changes = nlohmann::json::array();
        // The month is the first seven characters of the ISO date of its first day: "2024-07-01"
        // gives "2024-07".
        for (const MonthChange& m : plan.changes)
            changes.push_back({{"file", shown_text(m.file)}, {"month", station::iso_date({m.year, m.month, 1}).substr(0, 7)},
                               {"new", m.is_new}});
        nlohmann::json report = {{"dry_run", c.dry_run}, {"files", files}, {"conflicts", plan.conflicts}, {"months", changes},
                                 {"written", written}, {"not_written", not_written}};
        // The key is present only when the merge stopped, so a reader can test for it.
        if (!failure.empty()) report["failure"] = failure;
        out << report.dump(2) << '\n';
    } else {
        print_lines(plan.conflicts, out);
        for (std::size_t i = 0; i < plan.counts.size(); ++i) {
            const FileCounts& k = plan.counts[i];
            if (k.days_left_out)
                out << list.file_names[i] << ": " << plural(k.days_left_out, "day", "days")
                    << " left out (no high or low, or no day in the month files to fill)\n";
        }
        // The dry run is tested first, so with no changes it says that 0 months would change.
        if (c.dry_run) out << "--dry-run: nothing written; " << plural(static_cast<long long>(plan.changes.size()), "month", "months") << " would change\n";
        else if (plan.changes.empty()) out << "nothing to change; no month file written\n";
        for (std::size_t i = 0; i < plan.counts.size(); ++i) {
            const FileCounts& k = plan.counts[i];
            out << list.file_names[i] << ": " << plural(k.days, "day", "days") << " into " << plural(k.months, "month", "months")
                << " (" << grouped(k.new_months) << " new, " << grouped(k.changed_months) << " changed), "
                << plural(k.conflicts, "conflict", "conflicts") << ", " << plural(k.values_left_out, "value", "values")
                << " left out\n";
        }
        // The lines above are what the merge worked out; one that stopped says so last, on the
        // same stream, so that its output alone does not read as a merge done.
        if (!failure.empty())
            out << "the merge stopped: " << grouped(static_cast<long long>(written.size())) << " of "
                << plural(static_cast<long long>(plan.changes.size()), "month", "months")
                << " written; the others are as they were\n";
    }
    // Comes after the report in either form, so a stopped merge still leaves a full report on out
    // along with the failing status.
    if (!failure.empty()) {
        err << "nimbolarium: " << failure << "; the merge stopped. Written (each whole): " << names_list(written)
            << ". Not written: " << names_list(not_written) << '\n';
        return kExitData;
    }
    return kExitOk;
}

}  // namespace nimbo
