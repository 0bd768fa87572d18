// The pieces the station's text forms are laid out with: fixed columns of figures within 80
// columns, under a rule.
#pragma once
#include <cstdio>
#include <string>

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

}  // namespace nimbo::station
