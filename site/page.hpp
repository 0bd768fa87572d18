// The frame every page of the site shares: the document head with the one stylesheet, the links
// back to the index and the records and to the previous and next page, the heading, and the
// stylesheet's own text. Pages are polyglot markup (void elements closed, every attribute quoted),
// so that they read as HTML and as XML alike.
#pragma once
#include <string>
#include <string_view>

#include "site/html_text.hpp"

namespace nimbo {

struct PageLink {
    std::string href;  // empty: none (the first or last page of its kind)
    std::string text;  // UTF-8, escaped when written
};

struct PageFrame {
    std::string_view root;     // from the page to the site's top: "" or "../"
    std::string_view station;  // the station's name, UTF-8
    std::string_view title;    // the heading, and with the station the document's title
    PageLink prev, next;
    std::string_view note = {};  // a line below the heading (the units a page is in), or none
};

// The whole page around its main part, as the bytes of the file.
std::string page_html(const PageFrame& frame, const Html& main);

// The stylesheet, written as style.css at the site's top.
std::string_view site_stylesheet();
constexpr std::string_view kStylesheetName = "style.css";

}  // namespace nimbo
