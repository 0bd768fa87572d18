// UTF-8: encoding one character, and decoding byte by byte. One rule for every reader of UTF-8 in
// the program: a character starts with 0x00..0x7F, 0xC2..0xDF, 0xE0..0xEF or 0xF0..0xF4, has the
// number of continuation bytes (0x80..0xBF) its first byte says, and is no overlong form, no
// surrogate and nothing above U+10FFFF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbo {

// Appends the UTF-8 bytes of ch; a value that is no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void append_utf8(std::string& out, char32_t ch);

// The bytes of a character that starts with this byte (1 to 4), or 0 when none starts with it
// (a continuation byte, 0xC0, 0xC1, 0xF5..0xFF).
int utf8_length(unsigned char first);

constexpr bool utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes UTF-8 a byte at a time, for text that may arrive in pieces.
//
//   Utf8Decoder d;
//   switch (d.feed(b)) {
//   case Utf8Decoder::more: break;                  // wait for the next byte
//   case Utf8Decoder::done: use(d.character()); break;
//   case Utf8Decoder::invalid: use(U'\uFFFD'); break;
//   case Utf8Decoder::cut: use(U'\uFFFD'); again(b); // b was not taken: feed it anew
//   }
class Utf8Decoder {
public:
    enum Step {
        more,     // b starts or continues a character that is not complete yet
        done,     // b completes a character: character()
        invalid,  // b, with the bytes held before it, is no character (a byte no character starts
                  // with, an overlong form, a surrogate, a value above U+10FFFF)
        cut,      // the bytes held are no character, since b does not continue them; b is not taken
    };
    Step feed(unsigned char b);
    char32_t character() const { return static_cast<char32_t>(value_); }
    bool pending() const { return need_ > 0; }
    std::size_t held() const { return held_; }  // the bytes of the character not yet complete
    void reset() { need_ = 0, held_ = 0; }

private:
    std::uint32_t value_ = 0;
    std::uint32_t least_ = 0;  // the least value the character being read may carry
    int need_ = 0;
    std::size_t held_ = 0;
};

struct Utf8Char {
    char32_t ch;       // the character, when valid
    std::size_t size;  // its bytes; when not valid, the bytes that make no character (at least 1)
    bool valid;
};
// The character at the start of s, which is not empty.
Utf8Char first_utf8_char(std::string_view s);

// The text in exactly width characters, cut after a whole character or padded with blanks; each
// run of bytes that is no character counts as one (it shows as U+FFFD).
std::string utf8_in_width(std::string_view s, std::size_t width);
// The characters in s, counted as utf8_in_width counts them: each run of bytes that is no character
// is one.
std::size_t utf8_count(std::string_view s);

// The length of the UTF-8 character at the start of s (1 to 4), or 0 when s does not start with a
// valid one (a stray continuation byte, an overlong form, a surrogate, a cut-off character).
std::size_t utf8_char_length(std::string_view s);

}  // namespace nimbo
