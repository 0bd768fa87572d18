// UTF-8 encoding of one character.
#pragma once
#include <string>

namespace nimbo {

// Appends the UTF-8 bytes of ch; a value that is no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void append_utf8(std::string& out, char32_t ch);

}  // namespace nimbo
