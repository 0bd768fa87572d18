// Reading a month's records back from the CSV or JSON table that export writes (or a spreadsheet
// saved in its form), checking every field before anything is taken.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

// Whether a table's values are checked for what no observation can be (record_checks.hpp), or
// taken as they stand (a month typed at the unchecked prompts, exported and brought back).
enum class ValueChecks { checked, as_is };

struct MonthTable {
    std::vector<weather> days;          // the rows in order; empty when there are problems
    std::vector<std::string> problems;  // "FILE:LINE: column: problem", in the order found
};

// RFC 4180 text (LF or CRLF line ends, an optional UTF-8 byte order mark), a header row naming
// every column once in any order, at most 32 rows. Texts must be UTF-8 that fits its field with
// its zero byte, or that fits it as code page 437 bytes shown the same (text exported from a month
// of the old machines); whole numbers fit 16 bits; reals are C-locale numbers in float range, or
// nan/inf. Blank lines (and lines of blanks) are skipped; a comment line is refused. Unless as_is,
// every record's values are checked too (a date MM/DD/YY that is a real day, ...). file names
// the input in the problems.
MonthTable read_month_csv(std::string_view text, std::string_view file, ValueChecks checks = ValueChecks::checked);

// An array of objects as export writes it, each object a record with a member for every column
// in any order, checked as the CSV's rows are: texts are strings, whole numbers numbers, reals
// numbers or the strings "nan", "-nan", "inf" and "-inf" (no other number as a string). A problem
// is reported at the line of the object that has it.
MonthTable read_month_json(std::string_view text, std::string_view file, ValueChecks checks = ValueChecks::checked);

// Whether a table is JSON rather than CSV: its first byte that is not blank (after a byte order
// mark) is '[' (or '{', an object where an array belongs).
bool looks_like_json(std::string_view text);

// Whether bytes given as a table are a month file instead.
bool is_month_file(std::string_view bytes);

}  // namespace nimbo
