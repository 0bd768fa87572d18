#include "platform/cp437.hpp"

#include "platform/utf8.hpp"

#include <array>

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
