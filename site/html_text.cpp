#include "site/html_text.hpp"

#include <cstdio>

#include "platform/core/cp437.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {

namespace {
// U+FDD0..U+FDEF and the last two code points of every plane, which a page may not hold.
bool noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }
}  // namespace

Html::Part::Part(std::int64_t number) {
    const int n = std::snprintf(digits_, sizeof digits_, "%lld", static_cast<long long>(number));
    markup_ = std::string_view(digits_, n > 0 ? static_cast<std::size_t>(n) : 0);
}

Html& Html::add(std::initializer_list<Part> parts) {
    for (const Part& p : parts) s_ += p.markup();
    return *this;
}

Html& Html::text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        switch (s[i]) {
            case '&': s_ += "&amp;"; break;
            case '<': s_ += "&lt;"; break;
            case '>': s_ += "&gt;"; break;
            case '"': s_ += "&quot;"; break;
            case '\'': s_ += "&#39;"; break;
            default: {
                Utf8Char c = first_utf8_char(s.substr(i));
                if (c.valid && !noncharacter(c.ch)) s_.append(s, i, c.size);
                else s_ += "\xEF\xBF\xBD";  // no character a page may show
                i += c.size;
                continue;
            }
        }
        ++i;
    }
    return *this;
}

Html html_escaped(std::string_view utf8) {
    Html out;
    out.reserve(utf8.size());
    return std::move(out.text(utf8));
}

Html stored_html(std::string_view bytes) { return html_escaped(shown_text(bytes)); }

Html link(std::string_view href, const Html& content) {
    Html out("<a href=\"");
    out.text(href);
    return std::move(out.add({"\">", content, "</a>"}));
}

}  // namespace nimbo
