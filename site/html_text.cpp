#include "site/html_text.hpp"

#include "platform/core/cp437.hpp"

namespace nimbo {

namespace {
// U+FDD0..U+FDEF and the last two code points of every plane, three bytes each below U+10000
// (EF B7 90..AF, EF BF BE/BF) and four above (F0..F4, then xF BF BE/BF).
std::size_t noncharacter_length(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() >= 3 && b(0) == 0xEF) {
        if (b(1) == 0xB7 && b(2) >= 0x90 && b(2) <= 0xAF) return 3;
        if (b(1) == 0xBF && (b(2) == 0xBE || b(2) == 0xBF)) return 3;
    }
    if (s.size() >= 4 && b(0) >= 0xF0 && b(0) <= 0xF4 && (b(1) & 0x0F) == 0x0F && b(2) == 0xBF &&
        (b(3) == 0xBE || b(3) == 0xBF))
        return 4;
    return 0;
}
}  // namespace

void append_html_escaped(std::string& out, std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (std::size_t n = noncharacter_length(s.substr(i))) {
                    out += "\xEF\xBF\xBD";
                    i += n;
                    continue;
                }
                out += c;
        }
        ++i;
    }
}

std::string html_escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    append_html_escaped(out, utf8);
    return out;
}

std::string stored_html(std::string_view bytes) { return html_escaped(shown_text(bytes)); }

}  // namespace nimbo
