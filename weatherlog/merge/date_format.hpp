// Dates as a daily file writes them, read by a format in the manner of strptime: %Y (a year of up
// to four digits), %y (two digits, 69..99 being 1969..1999, 00..68 2000..2068), %m and %d (one or
// two digits), %b (a month's English name or its first three letters, in any case), %% and
// literal text, which must be there as written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "weatherlog/station/station.hpp"

namespace nimbo::merge {

// Why a format cannot read dates (an unknown %, a year, month or day missing or twice), or nothing.
std::optional<std::string> date_format_problem(std::string_view format);

// The fields the text gives by the format, the day not yet checked against its month; nothing
// when the text is not in that form.
std::optional<station::Date> read_date(std::string_view text, std::string_view format);

// A month's name (January, or Jan, in any case) as its number, or 0.
int month_number(std::string_view name);

}  // namespace nimbo::merge
