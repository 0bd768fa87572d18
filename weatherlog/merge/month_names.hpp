// The names of new month files: a pattern in the manner of strftime, %Y (four digits), %y (two),
// %m (two), %b (jan..dec) and %%, the rest as written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace nimbo::merge {

// Why a pattern cannot name months (an unknown %, no year or no month), or nothing.
std::optional<std::string> names_problem(std::string_view pattern);

std::string month_file_name(std::string_view pattern, int year, int month);

}  // namespace nimbo::merge
