// The pieces the station's text forms are laid out with: fixed columns of figures within 80
// columns, under a rule.
#pragma once
#include <cstdio>
#include <string>

#include "platform/core/utf8.hpp"

namespace nimbo::station {

inline const std::string kRule(79, '-');

// One line of columns from a printf format, without the blanks a blank last figure leaves.
template <class... A>
std::string line(const char* format, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    std::string out = text;
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
}

// The heading's line naming the station, within the rule's columns: a longer name (a settings
// file may hold any) is cut after a whole character, with an ellipsis.
inline std::string station_line(const std::string& station) {
    const std::string label = "STATION: ";
    const std::size_t room = kRule.size() - label.size();
    if (utf8_count(station) <= room) return label + station + "\n";
    return label + utf8_in_width(station, room - 1) + "\u2026\n";
}

}  // namespace nimbo::station
