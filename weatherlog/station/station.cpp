#include "weatherlog/station/station.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/cp437.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/units.hpp"

namespace nimbo::station {

std::string iso_date(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

std::string month_name(int month, std::size_t letters, bool upper) {
    static constexpr const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    std::string name = month >= 1 && month <= 12 ? kNames[month - 1] : "";
    if (letters) name = name.substr(0, letters);
    if (upper)
        for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

DateRead parse_date(std::string_view text) {
    std::optional<DateFields> f = date_fields(text);
    if (!f) return {std::nullopt, DateProblem::not_a_date};
    if (f->day < 1 || f->day > days_in_month(f->year, f->month)) return {std::nullopt, DateProblem::no_such_day};
    return {Date{f->year, f->month, f->day}, DateProblem::none};
}

std::optional<std::int32_t> hundredths(float amount) { return units::hundredths(amount); }

std::string Observation::wind_text() const { return field_text(wind); }

std::string Warning::line() const { return file + ": record " + std::to_string(record) + ": date \"" + date + "\": " + problem; }

Station::Station() : days_(static_cast<std::size_t>(kYears) * 12 * 31) {}

std::size_t Station::index(const Date& d) {
    return (static_cast<std::size_t>(d.year - kFirstYear) * 12 + static_cast<std::size_t>(d.month - 1)) * 31 +
           static_cast<std::size_t>(d.day - 1);
}

const Observation* Station::day(const Date& d) const {
    if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return nullptr;
    return &days_[index(d)];
}

int Station::records_in(int year, int month) const {
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return 0;
    return counts_[static_cast<std::size_t>(year - kFirstYear) * 12 + static_cast<std::size_t>(month - 1)];
}

int Station::records_in(int year) const {
    int n = 0;
    for (int m = 1; m <= 12; ++m) n += records_in(year, m);
    return n;
}

std::optional<int> Station::first_year() const {
    for (int y = kFirstYear; y <= kLastYear; ++y)
        if (records_in(y) > 0) return y;
    return std::nullopt;
}

std::optional<int> Station::last_year() const {
    for (int y = kLastYear; y >= kFirstYear; --y)
        if (records_in(y) > 0) return y;
    return std::nullopt;
}

std::string Station::shown_file(std::uint32_t file) const { return file < files.size() ? shown_text(files[file]) : ""; }

std::string Station::path(std::uint32_t file) const { return file < files.size() ? file_path(dir, files[file]) : ""; }

const weather* Station::record(const Observation& o) const {
    if (!o.kept || o.file >= records_.size() || o.slot >= records_[o.file].size()) return nullptr;
    return &records_[o.file][o.slot];
}

void Station::add_file(std::string name, std::span<const weather> records) {
    const auto file = static_cast<std::uint32_t>(files.size());
    const std::string shown = shown_text(name);
    files.push_back(std::move(name));
    if (keep_ == Keep::records) {
        records_.resize(files.size());
        std::span<const weather> held = records.first(std::min<std::size_t>(records.size(), kSlots));
        records_.back().assign(held.begin(), held.end());
    }
    for (std::size_t k = 0; k < records.size() && k < kSlots; ++k) {
        const weather& w = records[k];
        auto warn = [&](std::string problem) {
            warnings.push_back(Warning{shown, static_cast<int>(k) + 1, field_text(w.date), std::move(problem)});
        };
        DateRead got = parse_date(field_bytes(w.date));
        if (got.problem == DateProblem::not_a_date) {
            warn("not a date MM/DD/YY");
            continue;
        }
        if (got.problem == DateProblem::no_such_day) {
            warn("no such day");
            continue;
        }
        Observation& o = days_[index(*got.date)];
        if (o.kept) {
            warn("the same day as " + shown_file(o.file) + " record " + std::to_string(o.slot + 1) + ", which is kept");
            continue;
        }
        o.kept = true;
        o.high = w.high;
        o.low = w.low;
        o.speed = w.speed;
        o.cover = w.cover;
        o.humidity = w.humidity;
        o.rain_h = hundredths(w.rain).value_or(Observation::kNone);
        o.snow_h = hundredths(w.snow).value_or(Observation::kNone);
        o.bar_h = hundredths(w.bar).value_or(Observation::kNone);
        std::copy(std::begin(w.wind), std::end(w.wind), o.wind);
        o.file = file;
        o.slot = static_cast<std::uint8_t>(k);
        ++counts_[static_cast<std::size_t>(got.date->year - kFirstYear) * 12 + static_cast<std::size_t>(got.date->month - 1)];
    }
}

}  // namespace nimbo::station
