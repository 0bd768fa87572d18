/*
 * Makes typed arguments fit to be echoed in a message, and rewrites a parser's message so that the
 * arguments quoted in it get the same treatment.
 */
#include "shell/shown_argument.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/cp437.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {

std::string shown_argument(std::string_view typed) {
    std::string shown = shown_text(typed);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (utf8_continuation(static_cast<unsigned char>(shown[i]))) continue;
        // The count is tested before it goes up, so the cut falls at the first byte of character
        // 61: no character is split, and a text of exactly 60 gets no ellipsis.
        if (chars++ == kShownArgumentChars) {
            shown.resize(i);
            return shown + "\u2026";
        }
    }
    return shown;
}

std::string usage_line(std::string_view message, std::span<const char* const> args) {
    // The longest first, so that an argument inside another is not shown twice over.
    std::vector<std::string_view> typed(args.begin(), args.end());
    std::ranges::sort(typed, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    std::string line(message);
    for (std::string_view arg : typed) {
        std::string shown = shown_argument(arg);
        // An empty argument would be found at from without moving it on, and the loop below would
        // not end.
        if (arg.empty() || shown == arg) continue;
        std::string out;
        for (std::size_t from = 0;;) {
            std::size_t at = line.find(arg, from);
            out.append(line, from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos) break;
            out += shown;
            from = at + arg.size();
        }
        line = std::move(out);
    }
    return shown_text(line);  // whatever else the message holds, on one line
}

}  // namespace nimbo
