// Text on a page: everything a month file holds, and every text of ours, goes into a page only
// through these, so that no stored byte becomes markup, an attribute's end or a URL.
#pragma once
#include <string>
#include <string_view>

namespace nimbo {

// UTF-8 text as HTML character data or a quoted attribute value: & < > " ' as references, and
// the characters HTML and XML refuse in a document (noncharacters such as U+FFFE) as U+FFFD.
std::string html_escaped(std::string_view utf8);
void append_html_escaped(std::string& out, std::string_view utf8);

// A month file's stored bytes as the terminal shows them (code page 437 for bytes that are not
// UTF-8, controls as their glyphs), escaped.
std::string stored_html(std::string_view bytes);

}  // namespace nimbo
