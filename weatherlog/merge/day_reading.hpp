// What the readers of daily files share: where a line is read, storing a field's text as its
// value and keeping a day once read.
#pragma once
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/cp437.hpp"
#include "weatherlog/merge/read_days.hpp"

namespace nimbo::merge::reading {

constexpr std::size_t kJoinEvery = 1 << 16;  // days read between joins

inline std::size_t field_bytes(Field f) {
    switch (f) {
    case Field::tendency: return sizeof weather::dir;
    case Field::wind: return sizeof weather::wind;
    case Field::cloud: return sizeof weather::cloud;
    case Field::comment: return sizeof weather::comm;
    default: return 0;
    }
}

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

inline std::optional<double> number(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// What a reader says of a line too long for any daily file, which ends its reading.
inline std::string too_long_line(std::string_view file, int line, std::size_t most) {
    return std::string(file) + ":" + std::to_string(line) + ": a line longer than " + std::to_string(most) +
           " bytes: not a daily file; nothing written";
}

// Where a day is read: a place in the days and the messages that name it.
struct Reading {
    DayList& list;
    const ReadInput& in;
    int line = 0;
    std::string at(std::string_view column) const {
        return std::string(in.file) + ":" + std::to_string(line) + ": " + std::string(column) + ": ";
    }
    void problem(std::string_view column, const std::string& what) { list.refuse(at(column) + what); }
    void warning(std::string_view column, const std::string& what) { list.warn(at(column) + what); }
};

// Stores one field's text in the day, or says the problem.
inline void store(Reading& r, SourceDay& d, Field f, const FieldMap& fm, std::string_view raw) {
    const FieldInfo& info = field_info(f);
    const DayMap& m = *r.in.map;
    std::string_view v = trimmed(raw);
    if (info.text >= 0) {
        if (std::find(m.missing.begin(), m.missing.end(), raw) != m.missing.end()) {
            d.missing |= bit(f);
            return;
        }
        r.list.set_text(d, f, fitted_text(raw, field_bytes(f)));
        d.given |= bit(f);
        return;
    }
    if (std::find(m.missing.begin(), m.missing.end(), v) != m.missing.end()) {
        d.missing |= bit(f);
        return;
    }
    std::optional<double> value;
    if (!m.trace.empty() && v == m.trace && (f == Field::rain || f == Field::snow)) value = 0.0;
    else value = number(v);
    if (!value) {
        r.problem(info.name, "not a number: \"" + shown_text(raw) + "\"");
        return;
    }
    if (std::isnan(*value)) {  // a reading not taken
        d.missing |= bit(f);
        return;
    }
    std::optional<long long> stored = stored_units(*value * fm.scale, fm.unit);
    if (std::int16_t* w = whole_of(d, f)) {
        if (!stored || *stored < -32768 || *stored > 32767) {
            r.problem(info.name, "outside -32768..32767 once converted");
            return;
        }
        *w = static_cast<std::int16_t>(*stored);
    } else {
        if (!stored || *stored < -100000000 || *stored > 100000000) {
            r.problem(info.name, "too large to store");
            return;
        }
        *hundredths_of(d, f) = static_cast<std::int32_t>(*stored);
    }
    d.given |= bit(f);
}

// A day read whole (its values are checked together once the days of a date are joined).
inline void keep(Reading& r, SourceDay& d) {
    r.list.days.push_back(d);
    // Days of one date read on many lines (the elements of a station file) are joined now and
    // then, so that the list holds about one entry a day.
    if (r.list.days.size() >= r.list.joined + kJoinEvery) sort_and_join(r.list);
}

inline std::optional<station::Date> real_day(Reading& r, std::optional<station::Date> got, std::string_view text) {
    if (!got) {
        r.warning("date", "not a date in the form " + shown_text(r.in.map->format) + ": \"" + shown_text(text) + "\"");
        ++r.list.per_file[r.in.index].lines_left_out;
        return std::nullopt;
    }
    if (got->year < station::kFirstYear || got->year > station::kLastYear || got->day < 1 ||
        got->day > station::days_in_month(got->year, got->month)) {
        r.warning("date", "no such day: \"" + shown_text(text) + "\"");
        ++r.list.per_file[r.in.index].lines_left_out;
        return std::nullopt;
    }
    return got;
}

inline std::optional<int> whole(std::string_view s) {
    s = trimmed(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}



}  // namespace nimbo::merge::reading
