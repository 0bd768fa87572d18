// What a month's or a year's page is made from, as a key (a hash): the page maker itself (the
// program's identity: its version and build ID) and the whole of the inputs value its maker reads
// (site/site_pages.hpp), taken member by member without a list of them here: a member added to
// the inputs is in the key as it is. A page whose key is the same need not be made again.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/program_identity.hpp"
#include "site/page_files.hpp"
#include "site/site_pages.hpp"

namespace nimbo {

// The bytes of a key's sources, hashed at once. unknown: a source could not be told (a day
// without its record), and the page has no key.
class KeyHasher {
public:
    void bytes(const void* p, std::size_t n) { buf_.append(static_cast<const char*>(p), n); }
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
    void text(std::string_view t) {
        value(t.size());
        bytes(t.data(), t.size());
    }
    bool unknown = false;
    std::string hex() const;  // 32 hexadecimal digits

private:
    std::string buf_;
};

// The station's days as a page's source: each day's whole record as the station read it, so that
// every field a page may show or a figure may use is in the key (how a record becomes figures is
// the program's, in its identity).
void add_to_key(KeyHasher& h, const StationDays& d);
// Each calendar day's records of the months, as the records text gives them.
void add_to_key(KeyHasher& h, const DailyRecordsOf& d);

namespace key_parts {

// Converts to any member's type, in unevaluated braces only: counts an aggregate's members.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, class... Members>
consteval std::size_t members() {
    if constexpr (requires { T{Members{}..., AnyMember{}}; }) return members<T, Members..., AnyMember>();
    else return sizeof...(Members);
}

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

template <class T>
constexpr bool is_whole = false;
template <class T>
constexpr bool is_whole<Whole<T>> = true;

template <class T>
void add(KeyHasher& h, const T& v);

// Each member of the aggregate v in order. A wrong count does not compile (the binding must name
// every member), so no member is ever left out.
template <class T>
void add_members(KeyHasher& h, const T& v) {
    constexpr std::size_t n = members<T>();
    static_assert(n <= 12, "an inputs value of more than twelve members: take more in here");
    auto each = [&h](const auto&... m) { (add(h, m), ...); };
    if constexpr (n == 1) { const auto& [a] = v; each(a); }
    else if constexpr (n == 2) { const auto& [a, b] = v; each(a, b); }
    else if constexpr (n == 3) { const auto& [a, b, c] = v; each(a, b, c); }
    else if constexpr (n == 4) { const auto& [a, b, c, d] = v; each(a, b, c, d); }
    else if constexpr (n == 5) { const auto& [a, b, c, d, e] = v; each(a, b, c, d, e); }
    else if constexpr (n == 6) { const auto& [a, b, c, d, e, f] = v; each(a, b, c, d, e, f); }
    else if constexpr (n == 7) { const auto& [a, b, c, d, e, f, g] = v; each(a, b, c, d, e, f, g); }
    else if constexpr (n == 8) { const auto& [a, b, c, d, e, f, g, i] = v; each(a, b, c, d, e, f, g, i); }
    else if constexpr (n == 9) { const auto& [a, b, c, d, e, f, g, i, j] = v; each(a, b, c, d, e, f, g, i, j); }
    else if constexpr (n == 10) { const auto& [a, b, c, d, e, f, g, i, j, k] = v; each(a, b, c, d, e, f, g, i, j, k); }
    else if constexpr (n == 11) { const auto& [a, b, c, d, e, f, g, i, j, k, l] = v; each(a, b, c, d, e, f, g, i, j, k, l); }
    else if constexpr (n == 12) {
        const auto& [a, b, c, d, e, f, g, i, j, k, l, o] = v;
        each(a, b, c, d, e, f, g, i, j, k, l, o);
    }
}

template <class T>
void add(KeyHasher& h, const T& v) {
    if constexpr (requires { add_to_key(h, v); }) add_to_key(h, v);  // a source with its own way
    else if constexpr (is_whole<T>) {
        h.value(v.value != nullptr);
        if (v.value) add(h, *v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) h.value(v);
    else if constexpr (std::same_as<T, const char*>) {
        h.value(v != nullptr);
        if (v) h.text(v);
    } else if constexpr (std::convertible_to<const T&, std::string_view>) h.text(v);
    else if constexpr (is_optional<T>) {
        h.value(v.has_value());
        if (v) add(h, *v);
    } else if constexpr (std::ranges::sized_range<const T>) {
        h.value(static_cast<std::uint64_t>(std::ranges::size(v)));
        for (const auto& e : v) add(h, e);
    } else if constexpr (std::is_aggregate_v<T> && !std::is_array_v<T>) add_members(h, v);
    else static_assert(!sizeof(T), "a page input the key cannot take: give its type an add_to_key");
}

}  // namespace key_parts

// The key of a page made from in by the program; empty when a source could not be told (the
// page is then always made).
template <class Inputs>
std::string page_key(const Inputs& in, std::string_view program = program_identity()) {
    KeyHasher h;
    h.text(program);
    key_parts::add(h, in);
    return h.unknown ? std::string() : h.hex();
}

// Writes the page at rel that make(in) makes, unless the page there was made from the same inputs
// by this program and is as it was written. False with the reason when it cannot be written.
template <class Inputs, class Make>
bool write_page(SiteFiles& files, const std::string& rel, const Inputs& in, Make make, std::string& error,
                std::string_view program = program_identity()) {
    const std::string key = page_key(in, program);
    return files.keep_if_made_from(rel, key) || files.write(rel, make(in), error, key);
}

}  // namespace nimbo
