// A month's records in use as a table for other programs: CSV with a header row, or JSON.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

// The shortest text that reads back as the same float: 30.15 is "30.15", not 30.149999...
// Not-a-number is "nan" ("-nan" with its sign bit set), infinities "inf" and "-inf".
std::string float_text(float v);

// A header row and one row per record, each ended by line_end (RFC 4180 has CR LF, Unix tools
// read LF), fields quoted where they hold a comma, a quote or a line break. Texts as shown on
// the screens (UTF-8).
std::string month_csv(std::span<const weather> days, std::string_view line_end = "\n");

// A CSV field: the text, quoted (its quotes doubled) where it holds a comma, a quote or a line
// break.
std::string csv_field(std::string_view text);

// An array of objects with the CSV's column names as keys, in column order. A real that is not
// a number or infinite, which JSON cannot hold as a number, is the string "nan", "inf" or "-inf".
std::string month_json(std::span<const weather> days);

}  // namespace nimbo
