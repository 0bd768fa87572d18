/*
 * Checks a pattern for month names and expands it for one month. The two functions walk the
 * pattern separately, so a new letter has to be added to both.
 */
#include "weatherlog/merge/month_names.hpp"

#include <cstdio>

#include "weatherlog/station/station.hpp"

namespace nimbo::merge {

std::optional<std::string> names_problem(std::string_view pattern) {
    bool year = false, month = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Steps onto the character after the %, so that in %%Y the Y is plain text.
        if (++i == pattern.size()) return "a % at the end of the names";
        char c = pattern[i];
        if (c == 'Y' || c == 'y') year = true;
        else if (c == 'm' || c == 'b') month = true;
        else if (c != '%') return std::string("%") + c + " is not one of %Y %y %m %b %%";
    }
    if (!year || !month) return "the names need the year (%Y or %y) and the month (%m or %b)";
    return std::nullopt;
}

std::string month_file_name(std::string_view pattern, int year, int month) {
    std::string out;
    char text[16];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A closing %, which names_problem turns down, is copied as it stands.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'Y': std::snprintf(text, sizeof text, "%04d", year % 10000); break;
        case 'y': std::snprintf(text, sizeof text, "%02d", year % 100); break;
        case 'm': std::snprintf(text, sizeof text, "%02d", month % 100); break;
        // The ASCII distance lowers the first letter only and needs a capital there: %b%y gives
        // dec26 for December 2026.
        case 'b': std::snprintf(text, sizeof text, "%s", station::month_name(month, 3).c_str()); text[0] = static_cast<char>(text[0] - 'A' + 'a'); break;
        default: std::snprintf(text, sizeof text, "%%"); break;
        }
        out += text;
    }
    return out;
}

}  // namespace nimbo::merge
