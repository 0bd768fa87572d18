/*
 * Adds the shared options to a command and later writes its results where they ask. Month names
 * and choices get a validator, which refuses a bad value while the line is parsed, and a tag for
 * the completion scripts. Results works in two stages: its constructor declares the options and
 * has the place of FILE fixed during parsing, then deliver() runs the command and, for a FILE,
 * writes its text only after success.
 */
#include "shell/command_options.hpp"

#include <CLI/CLI.hpp>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "platform/core/cp437.hpp"
#include "platform/core/whole_file.hpp"
#include "shell/completion.hpp"
#include "shell/month_commands.hpp"
#include "shell/shown_argument.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

// The name has to be shorter than the filename buffer, which leaves a byte for the ending zero.
// The 14 in the message below is written out, so it has to follow when the buffer changes size.
bool month_name(std::string_view name) {
    return !name.empty() && name.size() < sizeof filename && name.find_first_of(" \t\n\v\f\r") == std::string_view::npos;
}

void add_month_argument(CLI::App& cmd, std::string& month, const std::string& description) {
    // A validator answers with an empty string to accept the value and with a message to refuse
    // it.
    auto check = [](const std::string& v) {
        return month_name(v) ? std::string() : "'" + shown_argument(v) + "' is not a month name, one word of at most 14 bytes";
    };
    completes(cmd.add_option("MONTH", month, description)->required()->type_name("")->check(CLI::Validator(check, "", "month name")),
              Completes::month);
}

void add_choice_option(CLI::App& cmd, const std::string& name, std::string& value, const std::vector<std::string>& choices,
                       const std::string& description) {
    std::string names;
    for (const std::string& c : choices) names += (names.empty() ? "" : "|") + c;
    // Both lists are captured by copy: the validator is kept in the option and runs at parse time,
    // after this function has returned.
    auto known = [choices, names](const std::string& v) {
        for (const std::string& c : choices)
            if (v == c) return std::string();
        return shown_argument(v) + " is not one of " + names;
    };
    completes(cmd.add_option(name, value, description)->type_name(names)->check(CLI::Validator(known, "", "choice")),
              Completes::words, choices);
}

Results::Results(CLI::App& cmd, const std::vector<std::string>& formats) {
    format_.name = formats.front();
    std::string forms = "Form of the results: " + formats.front() + " (the default)";
    // Three formats read "text (the default), csv or json": the last gets "or", those between a
    // comma.
    for (std::size_t i = 1; i < formats.size(); ++i) forms += (i + 1 < formats.size() ? ", " : " or ") + formats[i];
    add_choice_option(cmd, "--format", format_.name, formats, forms);
    // A relative FILE names a file where the program was started, whatever directory -C names.
    auto anchor = [this](const std::string& v) {
        // Runs during parsing, while getcwd() still gives the starting directory: out.csv given in
        // /data becomes /data/out.csv. For standard output, an absolute path or a failed getcwd()
        // the place stays as typed.
        place_ = v;
        if (v == "-" || v.starts_with('/')) return;
        char here[4096];
        if (::getcwd(here, sizeof here)) place_ = std::string(here) + "/" + v;
    };
    cmd.add_option("-o,--output", output_, "Write the results to FILE instead of standard output (- is standard output)")
        ->type_name("FILE")
        ->each(anchor);
    completes(cmd.get_option("--output"), Completes::file);
    for (const std::string& f : formats)
        if (f == "csv") cmd.add_flag("--crlf", format_.crlf, "End CSV rows in CR LF, as RFC 4180 has them (LF otherwise)");
}

int Results::deliver(const Command& command, std::ostream& out, std::ostream& err) const {
    // Goes straight to out, so what a failing command printed before it failed stays printed.
    if (output_ == "-") return command(format_, out);
    // Gathered in memory first, so that a command that fails leaves FILE untouched.
    std::ostringstream results;
    int status = command(format_, results);
    if (status != kExitOk) return status;
    std::string text = std::move(results).str();
    // A device, a FIFO or a socket is written to as it is, as a shell's redirection would.
    StreamWritten streamed = write_to_stream(place_, text);
    if (streamed.stream) {
        if (streamed.ok) return kExitOk;
        err << "nimbolarium: " << shown_text(output_) << ": writing failed (" << std::strerror(streamed.error) << ")\n";
        return kExitData;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Asked again once the file to replace is known: a month file is never written over.
    auto not_month = [&](const FileStamp& there) {
        // An empty path means that there is no file to replace. Otherwise the file is tried as a
        // month, and one that loads makes the answer false, which comes back from save_file as
        // NotConfirmed.
        std::int16_t count = 0;
        weather slots[kSlots];
        return there.path.empty() || read_month(place_.c_str(), count, slots).status != MonthRead::loaded;
    };
    SaveReport report;
    SaveResult saved = save_file(place_.c_str(), bytes, not_month, &report);
    if (saved == SaveResult::NotConfirmed) {
        err << "nimbolarium: " << shown_text(output_) << ": a month file; results are not written over it\n";
        return kExitData;
    }
    return saved_or_said(saved, report, output_, err);
}

}  // namespace nimbo
