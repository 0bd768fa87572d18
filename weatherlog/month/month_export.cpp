/*
 * Turns month records into CSV or JSON text built up in one string. month_csv and month_json both
 * go through each_value, which walks kColumns and passes on the column, its text and whether that
 * text must be a string, so the two formats agree on order and values. CSV ignores the flag and
 * quotes by content through csv_field; JSON uses it to choose between a quoted string and a bare
 * number.
 */
#include "weatherlog/month/month_export.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/cp437.hpp"
#include "weatherlog/month/month_columns.hpp"

namespace nimbo {
namespace {

// Calls f(column, text, is_string) for each field of a record, in column order.
template <class F>
void each_value(weather w, F f) {
    for (const RecordColumn& c : kColumns) {
        switch (c.kind) {
        case RecordColumn::text: {
            std::span<char> field = c.chars(w);
            // A text that fills its field has no closing zero byte, so the length is capped at the
            // field's size.
            f(c, shown_text(std::string_view(field.data(), strnlen(field.data(), field.size()))), true);
            break;
        }
        case RecordColumn::whole: f(c, std::to_string(*c.number(w)), false); break;
        case RecordColumn::real: {
            float v = *c.fraction(w);
            f(c, float_text(v), !std::isfinite(v));
            break;
        }
        }
    }
}

}  // namespace

std::string csv_field(std::string_view text) {
    // The text 5" snow becomes "5"" snow", while text with none of these characters is returned
    // unquoted.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out += '"';
}

std::string float_text(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no closing zero, so the string's length comes from end.
    return std::string(buf, end);
}

std::string month_csv(std::span<const weather> days, std::string_view line_end) {
    std::string out;
    for (const RecordColumn& c : kColumns) {
        if (!out.empty()) out += ',';
        out += c.name;
    }
    out += line_end;
    for (const weather& day : days) {
        bool first = true;
        each_value(day, [&](const RecordColumn&, const std::string& text, bool) {
            if (!first) out += ',';
            first = false;
            out += csv_field(text);
        });
        out += line_end;
    }
    return out;
}

std::string month_json(std::span<const weather> days) {
    // Strings go through the library (escapes, UTF-8); numbers are written as float_text has them,
    // since the library would widen a float to double and print its longer digits.
    std::string out = "[";
    for (const weather& day : days) {
        // A size of 1 means out holds just the opening bracket, so this is the first record and
        // takes no comma.
        out += out.size() == 1 ? "\n  {" : ",\n  {";
        bool first = true;
        each_value(day, [&](const RecordColumn& c, const std::string& text, bool is_string) {
            if (!first) out += ", ";
            first = false;
            out += nlohmann::json(c.name).dump();
            out += ": ";
            out += is_string ? nlohmann::json(text).dump() : text;
        });
        out += "}";
    }
    out += days.empty() ? "]\n" : "\n]\n";
    return out;
}

}  // namespace nimbo
