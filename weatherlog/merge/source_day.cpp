#include "weatherlog/merge/source_day.hpp"

#include <algorithm>

namespace nimbo::merge {
namespace {

constexpr FieldInfo kInfo[kFields] = {
    {"high", Quantity::temperature},  {"low", Quantity::temperature},  {"barometer", Quantity::pressure},
    {"tendency", Quantity::none, 0},  {"wind", Quantity::none, 1},     {"speed", Quantity::speed},
    {"cloud", Quantity::none, 2},     {"cover", Quantity::none},       {"rain", Quantity::depth},
    {"snow", Quantity::depth},        {"humidity", Quantity::none},    {"comment", Quantity::none, 3},
};

}  // namespace

const FieldInfo& field_info(Field f) { return kInfo[static_cast<int>(f)]; }

const FieldInfo* field_named(std::string_view name, Field* f) {
    for (int i = 0; i < kFields; ++i)
        if (kInfo[i].name == name) {
            if (f) *f = static_cast<Field>(i);
            return &kInfo[i];
        }
    return nullptr;
}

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

std::string& DayList::text(SourceDay& d, Field f) {
    if (d.texts == SourceDay::kNoTexts) {
        d.texts = static_cast<std::uint32_t>(texts.size());
        texts.emplace_back();
    }
    return texts[d.texts][static_cast<std::size_t>(field_info(f).text)];
}

const std::string* DayList::text(const SourceDay& d, Field f) const {
    if (d.texts == SourceDay::kNoTexts) return nullptr;
    return &texts[d.texts][static_cast<std::size_t>(field_info(f).text)];
}

namespace {

bool before(const station::Date& a, const station::Date& b) {
    return a.year != b.year ? a.year < b.year : a.month != b.month ? a.month < b.month : a.day < b.day;
}

std::string value_text(const DayList& list, const SourceDay& d, Field f) {
    SourceDay copy = d;
    if (const std::string* t = list.text(d, f); field_info(f).text >= 0) return t ? "\"" + *t + "\"" : "\"\"";
    if (std::int16_t* w = whole_of(copy, f)) return std::to_string(*w);
    std::int32_t h = *hundredths_of(copy, f);
    std::string s = std::to_string(h < 0 ? -h : h);
    while (s.size() < 3) s.insert(0, "0");
    return (h < 0 ? "-" : "") + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
}

}  // namespace

void sort_and_join(DayList& list) {
    const std::vector<std::string>& file_names = list.file_names;
    std::stable_sort(list.days.begin(), list.days.end(),
                     [](const SourceDay& a, const SourceDay& b) { return before(a.date, b.date); });
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.days.size(); ++i) {
        SourceDay& d = list.days[i];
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
                std::string was = value_text(list, kept, f), now = value_text(list, d, f);
                if (was != now)
                    list.warnings.push_back(file_names[d.file] + ":" + std::to_string(d.line) + ": " +
                                            station::iso_date(d.date) + ": " + std::string(field_info(f).name) + " " + now +
                                            " given again; " + was + " from line " + std::to_string(kept.line) + " kept");
                continue;
            }
            kept.given |= bit(f);
            if (std::int16_t* w = whole_of(kept, f)) *w = *whole_of(d, f);
            else if (std::int32_t* h = hundredths_of(kept, f)) *h = *hundredths_of(d, f);
            else {
                std::string t = list.text(d, f);
                list.text(kept, f) = std::move(t);
            }
        }
        kept.missing = static_cast<std::uint16_t>((kept.missing | d.missing) & ~kept.given);
    }
    list.days.resize(out);
    list.joined = out;
}

}  // namespace nimbo::merge
