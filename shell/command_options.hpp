// Options that several commands share: the month argument, and where and in what form a command
// with results writes them. A command gets them with one line where it is declared:
//
//     add_month_argument(*cmd, month);
//     Results results(*cmd, {"text", "csv", "json"});
//
// and runs through the results, which write what it printed only once it has succeeded:
//
//     status = results.deliver([&](const ResultFormat& f, std::ostream& o) { return f_month(month, f, o, err); }, out, err);
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace nimbo {

// The month argument MONTH: a name that is not one word of at most 14 bytes (as the load and save
// prompts take it) is a usage error; whether the file is a month is for the command to find.
void add_month_argument(CLI::App& cmd, std::string& month, const std::string& description = "Month file");
bool month_name(std::string_view name);

// An option that takes one of the words in choices, shown as "a|b|c" in the help.
void add_choice_option(CLI::App& cmd, const std::string& name, std::string& value, const std::vector<std::string>& choices,
                       const std::string& description);

// The form results are written in.
struct ResultFormat {
    std::string name;   // one of the command's formats: "text", "csv", "json"
    bool crlf = false;  // CSV rows end in CR LF (RFC 4180) instead of LF
    std::string_view line_end() const { return crlf ? "\r\n" : "\n"; }
};

// -o/--output FILE (- for standard output, the default), --format (the command's formats, the
// first the default) and, where CSV is one of them, --crlf.
class Results {
public:
    using Command = std::function<int(const ResultFormat&, std::ostream& out)>;

    // Gives cmd the options; the parser keeps where they go, so the results stay where they are
    // made until it has parsed.
    Results(CLI::App& cmd, const std::vector<std::string>& formats);
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    const ResultFormat& format() const { return format_; }
    // Runs the command, which writes its results to the stream it is given, and when it returns
    // 0 writes them to standard output (out) or saves them as FILE, complete or not at all; FILE
    // is not replaced when it is a month file. Returns the command's status, or 1 when the
    // results could not be written.
    int deliver(const Command& command, std::ostream& out, std::ostream& err) const;

private:
    ResultFormat format_;
    std::string output_ = "-", place_;  // FILE as given, and where it is (taken before -C moves)
};

}  // namespace nimbo
