// The pieces the station's text forms are laid out with: fixed columns of figures within 80
// columns, under a rule.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

inline const std::string kRule(79, '-');

// A figure as fixed-point text, blank when absent; signed with + when above 0.
inline std::string opt_fixed(std::optional<std::int64_t> v, int places) { return v ? fixed_text(*v, places) : ""; }
inline std::string signed_fixed(std::optional<std::int64_t> v, int places) {
    return !v ? "" : (*v > 0 ? "+" : "") + fixed_text(*v, places);
}

// One line of columns from a printf format, without the blanks a blank last figure leaves.
template <class... A>
std::string line(const char* format, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    std::string out = text;
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
}

}  // namespace nimbo::station
