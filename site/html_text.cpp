/*
 * Turns text into markup by appending to the one string inside Html. Text goes through Html::text,
 * which escapes it, while add appends its parts unchanged. The free functions build on these two.
 */
#include "site/html_text.hpp"

#include <charconv>

#include "platform/core/cp437.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {

namespace {
// U+FDD0..U+FDEF and the last two code points of every plane, which a page may not hold.
bool noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }
// Must name the same characters as the switch in Html::text: a case there for one missing here
// would never be reached, as the plain run would take it.
bool markup_character(char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }
}  // namespace

Html::Part::Part(std::int64_t number) {
    // The longest number, -9223372036854775808, has 20 characters and fits digits_. markup_ then
    // points into this same object.
    const auto end = std::to_chars(digits_, digits_ + sizeof digits_, number).ptr;
    markup_ = std::string_view(digits_, static_cast<std::size_t>(end - digits_));
}

Html& Html::add(std::initializer_list<Part> parts) {
    for (const Part& p : parts) s_ += p.markup();
    return *this;
}

Html& Html::text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // A run of ASCII that stays as it is, at once.
        std::size_t plain = i;
        while (plain < s.size() && static_cast<unsigned char>(s[plain]) < 0x80 && !markup_character(s[plain])) ++plain;
        s_.append(s, i, plain - i);
        if ((i = plain) == s.size()) break;
        switch (s[i]) {
            case '&': s_ += "&amp;"; break;
            case '<': s_ += "&lt;"; break;
            case '>': s_ += "&gt;"; break;
            case '"': s_ += "&quot;"; break;
            case '\'': s_ += "&#39;"; break;
            default: {
                // Only bytes from 0x80 up come here. The character's whole size is skipped, so
                // continue passes over the ++i meant for one-byte references.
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

// Escaping comes last, since the shown text can itself hold characters such as < and &.
Html stored_html(std::string_view bytes) { return html_escaped(shown_text(bytes)); }

Html link(std::string_view href, const Html& content) {
    Html out("<a href=\"");
    out.text(href);
    return std::move(out.add({"\">", content, "</a>"}));
}

}  // namespace nimbo
