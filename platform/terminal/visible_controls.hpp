// Plain output that cannot drive a terminal: control characters in printed text (escape, bell,
// the C1 controls, raw or UTF-8 encoded) become visible text in the notation of `cat -v` ("^[",
// "^G", "^?", "M-^["), so that showing a transcript never clears a screen or sets a title. Line
// feed, tab, carriage return and form feed stay as they are. UTF-8 characters may arrive split
// across writes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace nimbo {

class VisibleControls {
public:
    // The bytes to write for these; the start of a character cut off at the end is held back.
    std::string feed(std::string_view bytes);
    std::string finish();  // what is held back

private:
    void plain(std::string& out, unsigned char b);
    std::string held_;  // the bytes of a character not yet complete
    Utf8Decoder utf8_;
};

}  // namespace nimbo
