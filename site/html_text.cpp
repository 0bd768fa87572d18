#include "site/html_text.hpp"

#include "platform/core/cp437.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {

namespace {
// U+FDD0..U+FDEF and the last two code points of every plane, which a page may not hold.
bool noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }
}  // namespace

void append_html_escaped(std::string& out, std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        switch (s[i]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: {
                Utf8Char c = first_utf8_char(s.substr(i));
                if (c.valid && !noncharacter(c.ch)) out.append(s, i, c.size);
                else out += "\xEF\xBF\xBD";  // no character a page may show
                i += c.size;
                continue;
            }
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
