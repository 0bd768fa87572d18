// Text stored by the old DOS machines next to text typed today: a field's bytes that form UTF-8
// characters are that text, and any other byte is a character of code page 437, the character
// set those machines wrote. Control bytes show as the code page's glyphs, so stored text never
// sends a control to a terminal or into an exported file.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace nimbo {

// The character code page 437 draws for a byte (0x01..0x1F and 0x7F as their glyphs).
char32_t cp437_char(unsigned char byte);

// UTF-8 for showing or exporting stored bytes. Valid UTF-8 characters are kept byte for byte,
// except controls (below 0x20, 0x7F and U+0080..U+009F), which are read as code page 437 like
// every byte that does not belong to a valid character.
std::string shown_text(std::string_view bytes);

// The fewest bytes, at most max_bytes, that shown_text shows as it shows `text`: each character
// as its UTF-8 form or, where it has one, as its code page 437 byte, chosen so that no bytes
// meant as code page 437 read together as a UTF-8 character. Nothing when no such bytes fit.
std::optional<std::string> fitting_form(std::string_view text, std::size_t max_bytes);

}  // namespace nimbo
