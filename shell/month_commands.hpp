// The commands that work on month files without the menus: list, report, export and import.
// Each writes its results to out and its errors to err and returns the exit status: 0 done,
// 1 a data or file error. Month names are taken in the current directory.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace nimbo {

constexpr int kExitOk = 0, kExitData = 1, kExitUsage = 2;

// One line per month file, sorted by name: name, record count, first and last date in use.
// Other entries are left out, or with all listed with the reason (hidden names included).
int list_months(bool all, std::ostream& out, std::ostream& err);
// The monthly report's lines.
int report_month(const std::string& month, std::ostream& out, std::ostream& err);
// The records in use as CSV or JSON (format "csv" or "json").
int export_month(const std::string& month, std::string_view format, std::ostream& out, std::ostream& err);
// Checks the CSV text (file names it in the problems) and only when every row is sound saves it
// as month; an existing month is replaced only when force is set.
int import_month(std::string_view csv, std::string_view file, const std::string& month, bool force, std::ostream& err);

}  // namespace nimbo
