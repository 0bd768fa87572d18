// What the user typed, as the program's messages show it: never a control byte that could drive
// the terminal, never a whole page of it.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace nimbo {

// An argument as a message echoes it: controls and bytes that are no UTF-8 made visible as the
// month's texts are (shown_text), cut to kShownArgumentChars characters and an ellipsis.
inline constexpr std::size_t kShownArgumentChars = 60;
std::string shown_argument(std::string_view typed);

// A parser's message about the arguments, each argument in it as shown_argument shows it, on one
// line.
std::string usage_line(std::string_view message, std::span<const char* const> args);

}  // namespace nimbo
