/*
 * Stores the days read from the inputs, with their texts in one shared buffer, and joins those of
 * the same date. Each field is a text, a whole number or a number of hundredths, and the table and
 * the two pointer lookups tell which. sort_and_join uses that split to compare and copy fields
 * without naming them one by one.
 */
#include "weatherlog/merge/source_day.hpp"

#include <algorithm>

namespace nimbo::merge {
namespace {

// Indexed by Field's value, so the rows must follow the order of that enum. The third number marks
// a text field and is its place in the at and size arrays.
constexpr FieldInfo kInfo[kFields] = {
    {"high", Quantity::temperature},  {"low", Quantity::temperature},  {"barometer", Quantity::pressure},
    {"tendency", Quantity::none, 0},  {"wind", Quantity::none, 1},     {"speed", Quantity::speed},
    {"cloud", Quantity::none, 2},     {"cover", Quantity::none},       {"rain", Quantity::depth},
    {"snow", Quantity::depth},        {"humidity", Quantity::none},    {"comment", Quantity::none, 3},
};

}  // namespace

const FieldInfo& field_info(Field f) { return kInfo[static_cast<int>(f)]; }

// f may be null, and is left as it was when no name matches.
const FieldInfo* field_named(std::string_view name, Field* f) {
    for (int i = 0; i < kFields; ++i)
        if (kInfo[i].name == name) {
            if (f) *f = static_cast<Field>(i);
            return &kInfo[i];
        }
    return nullptr;
}

// Points into d itself, so callers can write through it; null means that the field is not a whole
// number.
std::int16_t* whole_of(SourceDay& d, Field f) {
    switch (f) {
    case Field::high: return &d.high;
    case Field::low: return &d.low;
    case Field::speed: return &d.speed;
    case Field::cover: return &d.cover;
    case Field::humidity: return &d.humidity;
    default: return nullptr;
    }
}

std::int32_t* hundredths_of(SourceDay& d, Field f) {
    switch (f) {
    case Field::barometer: return &d.bar_h;
    case Field::rain: return &d.rain_h;
    case Field::snow: return &d.snow_h;
    default: return nullptr;
    }
}

void DayList::warn(std::string line) {
    // Lines past kMostLines are only counted, which bounds the memory a bad input can take.
    if (warnings.size() < kMostLines) warnings.push_back(std::move(line));
    else ++more_warnings;
}

void DayList::refuse(std::string line) {
    if (problems.size() < kMostLines) problems.push_back(std::move(line));
    else ++more_problems;
}

void DayList::set_text(SourceDay& d, Field f, std::string_view text) {
    // Days without any text take no entry in texts; the first text set makes one.
    if (d.texts == SourceDay::kNoTexts) {
        d.texts = static_cast<std::uint32_t>(texts.size());
        texts.emplace_back();
    }
    auto k = static_cast<std::size_t>(field_info(f).text);
    texts[d.texts].at[k] = static_cast<std::uint32_t>(text_bytes.size());
    // The size is kept in one byte, hence the cut at 255 here and in the append.
    texts[d.texts].size[k] = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
    text_bytes.append(text.substr(0, 255));
}

std::string_view DayList::text(const SourceDay& d, Field f) const {
    if (d.texts == SourceDay::kNoTexts || field_info(f).text < 0) return {};
    auto k = static_cast<std::size_t>(field_info(f).text);
    // The view points into text_bytes and may dangle after the next set_text.
    return std::string_view(text_bytes).substr(texts[d.texts].at[k], texts[d.texts].size[k]);
}

namespace {

bool before(const SourceDay& a, const SourceDay& b) {
    if (!(a.date == b.date))
        return a.date.year != b.date.year ? a.date.year < b.date.year
               : a.date.month != b.date.month ? a.date.month < b.date.month
                                              : a.date.day < b.date.day;
    // File and line settle equal dates, so the earliest mention comes first and is the one
    // sort_and_join keeps.
    return a.file != b.file ? a.file < b.file : a.line < b.line;
}

std::string value_text(const DayList& list, const SourceDay& d, Field f) {
    // whole_of and hundredths_of take a day they may change, so they are given a copy.
    SourceDay copy = d;
    if (field_info(f).text >= 0) return "\"" + std::string(list.text(d, f)) + "\"";
    if (std::int16_t* w = whole_of(copy, f)) return std::to_string(*w);
    std::int32_t h = *hundredths_of(copy, f);
    // Padding to three digits leaves one before the point: -5 becomes 005 and then -0.05.
    std::string s = std::to_string(h < 0 ? -h : h);
    while (s.size() < 3) s.insert(0, "0");
    return (h < 0 ? "-" : "") + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
}

}  // namespace

void sort_and_join(DayList& list) {
    const std::vector<std::string>& file_names = list.file_names;
    // In place: a stable sort would take a copy of all the days.
    std::sort(list.days.begin(), list.days.end(), before);
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.days.size(); ++i) {
        SourceDay& d = list.days[i];
        // Packs the list in place. out never passes i, so a day is not overwritten before it is
        // read: dates A, A, B end as A, B with out 2.
        if (out == 0 || !(list.days[out - 1].date == d.date)) {
            if (out != i) list.days[out] = d;
            ++out;
            continue;
        }
        SourceDay& kept = list.days[out - 1];
        for (int k = 0; k < kFields; ++k) {
            auto f = static_cast<Field>(k);
            if (!d.has(f)) continue;
            if (kept.has(f)) {
                // Compared as texts, which serves all three kinds of field; a value repeated
                // unchanged gives no warning.
                std::string was = value_text(list, kept, f), now = value_text(list, d, f);
                if (was != now)
                    list.warn(file_names[d.file] + ":" + std::to_string(d.line) + ": " +
                                            station::iso_date(d.date) + ": " + std::string(field_info(f).name) + " " + now +
                                            " given again; " + was + " from line " + std::to_string(kept.line) + " kept");
                continue;
            }
            kept.given |= bit(f);
            if (std::int16_t* w = whole_of(kept, f)) *w = *whole_of(d, f);
            else if (std::int32_t* h = hundredths_of(kept, f)) *h = *hundredths_of(d, f);
            else {
                // Copied out first, because set_text appends to the buffer that the view points
                // into.
                std::string t(list.text(d, f));
                list.set_text(kept, f, t);
            }
        }
        // A value given by either day clears the missing mark: rain missing in the first and given
        // in the second is no longer missing.
        kept.missing = static_cast<std::uint16_t>((kept.missing | d.missing) & ~kept.given);
    }
    list.days.resize(out);
    list.joined = out;
}

}  // namespace nimbo::merge
