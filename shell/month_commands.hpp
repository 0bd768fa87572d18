// The commands that work on month files without the menus: list, report, export and import.
// Each writes its results to out and its errors to err and returns the exit status: 0 done,
// 1 a data or file error. Month names are taken in the current directory.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "shell/command_options.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace nimbo {

constexpr int kExitOk = 0, kExitData = 1, kExitUsage = 2;

// The month files, sorted by name: name, record count, first and last date in use; with all,
// the other entries too (hidden names included) with the reason each is not a month file, and
// station.toml as the station's settings.
// Text: one line each; CSV: name,records,first,last,problem; JSON: an array of objects with
// those keys (null where the CSV is empty).
int list_months(bool all, const ResultFormat& format, std::ostream& out, std::ostream& err);
// The names of the month files that list shows, each ended by a zero byte, so that any name
// reads back as it is (the completion scripts offer them).
int month_names(std::ostream& out, std::ostream& err);
// The monthly report: its lines, or its figures as CSV or JSON, in the units asked for (units as
// station_view takes them).
int report_month(const std::string& month, const std::string& units, const ResultFormat& format, std::ostream& out,
                 std::ostream& err);
// The records in use as CSV or JSON.
int export_month(const std::string& month, const ResultFormat& format, std::ostream& out, std::ostream& err);

struct ImportChoices {
    bool force = false;    // an existing month is replaced
    bool dry_run = false;  // everything is checked, nothing written
    std::string format;    // "csv", "json", or empty to tell by the table's first byte
    bool as_is = false;    // the values are stored as they stand, not checked
};
// Checks the table (file names it in the problems) and only when every record is sound saves it
// as month; a dry run says on out how many records would be written instead. An existing month
// without force is refused after the table's own problems are reported.
int import_month(std::string_view table, std::string_view file, const std::string& month, const ImportChoices& choices,
                 std::ostream& out, std::ostream& err);

// 0 for a file stored, else 1 with a message on err naming the file as shown.
int saved_or_said(SaveResult saved, const SaveReport& report, const std::string& shown, std::ostream& err);

}  // namespace nimbo
