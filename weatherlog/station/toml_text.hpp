// Parsing a settings or map file's TOML text. The parser Debian ships (toml++ 3.3) asks of every
// character outside a string whether it is blank, and for some characters of the Latin-1, Greek,
// Cyrillic, CJK punctuation and presentation-form blocks that question reaches a point its code
// marks unreachable (undefined behaviour: a stray "°" in a table's name is enough). parse_toml
// hands it only characters it answers safely: each such character is moved to a private-use
// character for the parse and put back in every key, text and message that comes out.
#pragma once
#include <string_view>

#include <toml++/toml.h>

namespace nimbo {

// As toml::parse; a private-use character of the ranges the text is moved into is refused with a
// toml::parse_error naming its line (no settings or map file needs one).
toml::table parse_toml(std::string_view text, std::string_view source);

}  // namespace nimbo
