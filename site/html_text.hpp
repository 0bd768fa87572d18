// Text and markup on a page, each a type of its own. Markup (Html) is made only by escaping text,
// from markup written in the program's source, or by the builders of tables, charts and pages,
// which take text and escape it; a text known only at run time (a month file's field, a file's or
// the station's name) cannot become markup without being escaped: it does not compile. So no
// stored byte becomes markup, an attribute's end or a URL.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace nimbo {

class Html {
public:
    // Markup written in the source: converted while the program is compiled, so only a literal
    // (or another constant) converts.
    class Literal {
    public:
        consteval Literal(const char* markup) : markup_(markup) {}
        std::string_view markup() const { return markup_; }

    private:
        std::string_view markup_;
    };

    // One piece of markup to add: a literal, markup already, or a whole number's digits.
    class Part {
    public:
        consteval Part(const char* markup) : digits_{}, markup_(markup) {}
        Part(const Html& markup) : digits_{}, markup_(markup.s_) {}
        Part(std::int64_t number);
        Part(const Part&) = delete;
        std::string_view markup() const { return markup_; }

    private:
        char digits_[24];
        std::string_view markup_;
    };

    Html() = default;
    Html(Literal markup) : s_(markup.markup()) {}
    Html(std::initializer_list<Part> parts) { add(parts); }

    Html& operator+=(const Html& markup) {
        s_ += markup.s_;
        return *this;
    }
    Html& operator+=(Literal markup) {
        s_ += markup.markup();
        return *this;
    }
    Html& add(std::initializer_list<Part> parts);
    // UTF-8 text as character data or a quoted attribute's value, escaped.
    Html& text(std::string_view utf8);

    friend Html operator+(Html a, const Html& b) { return std::move(a += b); }
    friend Html operator+(Html a, Literal b) { return std::move(a += b); }
    friend Html operator+(Literal a, const Html& b) { return std::move(Html(a) += b); }
    bool operator==(const Html&) const = default;

    bool empty() const { return s_.empty(); }
    std::size_t size() const { return s_.size(); }
    void reserve(std::size_t n) { s_.reserve(n); }
    // The markup's bytes, to write out.
    const std::string& str() const { return s_; }
    std::string take() && { return std::move(s_); }

private:
    std::string s_;
};

// UTF-8 text as HTML character data or a quoted attribute value: & < > " ' as references, and
// the characters HTML and XML refuse in a document (noncharacters such as U+FFFE) as U+FFFD.
Html html_escaped(std::string_view utf8);

// A month file's stored bytes as the terminal shows them (code page 437 for bytes that are not
// UTF-8, controls as their glyphs), escaped.
Html stored_html(std::string_view bytes);

// <a href="HREF">content</a>, the address escaped.
Html link(std::string_view href, const Html& content);

}  // namespace nimbo
