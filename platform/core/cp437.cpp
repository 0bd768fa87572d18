#include "platform/core/cp437.hpp"

#include "platform/core/utf8.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace nimbo {
namespace {

// Code page 437 from 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// The glyphs the code page draws for the control bytes 0x00..0x1F (0x00 as a blank).
constexpr std::array<char16_t, 32> kControls = {
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
};

}  // namespace

namespace {

// The bytes of a character of two bytes or more that this byte starts; 0 for any other byte.
std::size_t utf8_lead_length(unsigned char b) {
    int n = utf8_length(b);
    return n > 1 ? static_cast<std::size_t>(n) : 0;
}

// Whether s is the beginning of a valid UTF-8 character, but not all of it.
bool utf8_prefix(std::string_view s) {
    if (s.empty()) return false;
    std::size_t n = utf8_lead_length(static_cast<unsigned char>(s[0]));
    if (n == 0 || s.size() >= n) return false;
    if (s.size() == 1) return true;
    // The second byte is the only one with a narrower range; any continuation may follow it.
    std::string padded(s);
    padded.resize(n, '\x80');
    return utf8_char_length(padded) == n;
}

// The length of the UTF-8 character at the start of s when it is one to show as it is: valid,
// of two bytes or more, and not one of the controls U+0080..U+009F (0xC2 0x80..0x9F).
std::size_t shown_length(std::string_view s) {
    std::size_t n = utf8_char_length(s);
    if (n < 2 || (static_cast<unsigned char>(s[0]) == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0)) return 0;
    return n;
}

}  // namespace

char32_t cp437_char(unsigned char byte) {
    if (byte < 0x20) return kControls[byte];
    if (byte == 0x7F) return U'⌂';
    if (byte < 0x80) return byte;
    return kHigh[byte - 0x80u];
}

std::string shown_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (std::size_t n = shown_length(bytes.substr(i))) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            append_utf8(out, cp437_char(b));
            ++i;
        }
    }
    return out;
}

}  // namespace nimbo

namespace nimbo {
namespace {

// The code page 437 byte that shows as ch, other than plain ASCII; 0 when there is none.
unsigned char cp437_byte(char32_t ch) {
    static const std::map<char32_t, unsigned char> bytes = [] {
        std::map<char32_t, unsigned char> m;
        for (unsigned b = 0xFF; b >= 1; --b)
            if (b < 0x20 || b >= 0x7F) m[cp437_char(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return m;
    }();
    auto it = bytes.find(ch);
    return it == bytes.end() ? 0 : it->second;
}

// The characters of UTF-8 text.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = std::max<std::size_t>(1, utf8_char_length(text.substr(i)));
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

char32_t decode(std::string_view ch) {
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
    switch (ch.size()) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

}  // namespace

std::optional<std::string> fitting_form(std::string_view text, std::size_t max_bytes) {
    const std::string shown = shown_text(text);
    // The shortest bytes so far for each open end: the trailing code page 437 bytes that more
    // bytes could still turn into a UTF-8 character (empty when nothing is open).
    std::map<std::string, std::string> best{{"", ""}};
    for (std::string_view ch : characters(shown)) {
        std::map<std::string, std::string> next;
        auto offer = [&](const std::string& open, std::string bytes) {
            if (bytes.size() > max_bytes) return;
            auto [it, added] = next.try_emplace(open, bytes);
            if (!added && bytes.size() < it->second.size()) it->second = std::move(bytes);
        };
        char32_t c = decode(ch);
        unsigned char b = c >= 0x20 && c < 0x7F ? static_cast<unsigned char>(c) : cp437_byte(c);
        for (const auto& [open, bytes] : best) {
            // As UTF-8: a character shown as itself closes whatever was open.
            if (ch.size() > 1) offer("", bytes + std::string(ch));
            if (b == 0) continue;
            if (b < 0x80) {
                offer("", bytes + static_cast<char>(b));
                continue;
            }
            // As a code page 437 byte, unless it completes a UTF-8 character with the open bytes.
            std::string tail = open + static_cast<char>(b);
            std::size_t lead = 0;
            while (lead < tail.size() && utf8_lead_length(static_cast<unsigned char>(tail[lead])) == 0) ++lead;
            if (lead < tail.size() && shown_length(std::string_view(tail).substr(lead)) > 0) continue;
            std::string still_open;
            for (std::size_t j = 0; j < tail.size(); ++j)
                if (utf8_prefix(std::string_view(tail).substr(j))) {
                    still_open = tail.substr(j);
                    break;
                }
            offer(still_open, bytes + static_cast<char>(b));
        }
        best = std::move(next);
        if (best.empty()) return std::nullopt;
    }
    const std::string* shortest = nullptr;
    for (const auto& [open, bytes] : best)
        if (!shortest || bytes.size() < shortest->size()) shortest = &bytes;
    if (!shortest || shown_text(*shortest) != shown) return std::nullopt;
    return *shortest;
}

}  // namespace nimbo
