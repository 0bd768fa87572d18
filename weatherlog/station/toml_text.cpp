#include "weatherlog/station/toml_text.hpp"

#include <array>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/utf8.hpp"

namespace nimbo {
namespace {

// The characters the parser's blank test cannot answer, and where each run goes for the parse:
// private-use characters it answers "not blank", as it does for the characters themselves.
struct Shift {
    char32_t first, last;  // the run the parser cannot answer
    char32_t to;           // where its first character goes
    constexpr char32_t moved_last() const { return to + (last - first); }
};
constexpr std::array<Shift, 4> kShifts{{
    {U'\u00A1', U'\u0499', U'\uE0A1'},
    {U'\u2C5E', U'\u2FFF', U'\uEC5E'},
    {U'\u3001', U'\u3057', U'\uF001'},
    {U'\uFB26', U'\uFEFE', U'\uF326'},
}};

enum class Way { in, out };

// The text with each character of a run moved (in) or put back (out); bytes that make no
// character stay as they are, for the parser to refuse. *taken, when given, is set to the first
// character already in a place the runs move to (its offset), when there is one.
std::string moved(std::string_view text, Way way, std::size_t* taken = nullptr) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size();) {
        Utf8Char c = first_utf8_char(text.substr(at));
        char32_t ch = c.ch;
        if (c.valid && ch >= 0x80) {
            for (const Shift& s : kShifts) {
                char32_t from = way == Way::in ? s.first : s.to;
                char32_t last = way == Way::in ? s.last : s.moved_last();
                if (ch >= from && ch <= last) {
                    ch = way == Way::in ? s.to + (ch - s.first) : s.first + (ch - s.to);
                    break;
                }
                if (way == Way::in && taken && *taken == std::string_view::npos && ch >= s.to && ch <= s.moved_last())
                    *taken = at;
            }
            append_utf8(out, ch);
        } else {
            out.append(text.substr(at, c.size));
        }
        at += c.size;
    }
    return out;
}

void put_back(toml::node& n);

// A table's values put back, then its keys (a key cannot be renamed: its value moves to the key
// put back, keeping where it stood in the text).
void put_back(toml::table& t) {
    std::vector<toml::key> moved_keys;
    for (auto&& [key, value] : t) {
        put_back(value);
        if (moved(key.str(), Way::out) != key.str()) moved_keys.push_back(key);
    }
    for (const toml::key& key : moved_keys) {
        toml::node& value = *t.get(key.str());
        t.insert(toml::key(moved(key.str(), Way::out), key.source()), std::move(value));
        t.erase(key.str());
    }
}

void put_back(toml::node& n) {
    if (toml::table* t = n.as_table()) put_back(*t);
    else if (toml::array* a = n.as_array())
        for (toml::node& e : *a) put_back(e);
    else if (toml::value<std::string>* s = n.as_string())
        s->get() = moved(s->get(), Way::out);
}

}  // namespace

toml::table parse_toml(std::string_view text, std::string_view source) {
    std::size_t taken = std::string_view::npos;
    std::string safe = moved(text, Way::in, &taken);
    auto path = std::make_shared<const std::string>(source);
    if (taken != std::string_view::npos) {
        auto line = static_cast<toml::source_index>(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(taken), '\n'));
        throw toml::parse_error("a character of the private use area", toml::source_position{line, 1}, path);
    }
    try {
        toml::table t = toml::parse(safe, source);
        put_back(t);
        return t;
    } catch (const toml::parse_error& e) {
        throw toml::parse_error(moved(e.description(), Way::out).c_str(), e.source().begin, path);
    }
}

}  // namespace nimbo
