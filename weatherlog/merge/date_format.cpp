/*
 * Checks a date format and reads dates by it. date_format_problem is meant to run once, when a map
 * is read, and read_date then runs on each text, walking the format and the text side by side.
 * read_date does not repeat the check for missing or doubled parts, so a format should pass
 * date_format_problem first.
 */
#include "weatherlog/merge/date_format.hpp"

#include "weatherlog/month/record_date.hpp"

namespace nimbo::merge {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letters(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

// Sep and september both give 9; Sept is neither the full name nor its first three letters and
// gives 0.
int month_number(std::string_view name) {
    for (int m = 1; m <= 12; ++m) {
        std::string full = station::month_name(m);
        if (same_letters(name, full) || same_letters(name, std::string_view(full).substr(0, 3))) return m;
    }
    return 0;
}

std::optional<std::string> date_format_problem(std::string_view format) {
    int years = 0, months = 0, days = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Stepping onto the letter here consumes the pair, so %%d is a literal % followed by a
        // plain d and not a day.
        if (++i == format.size()) return "a % at the end of the date format";
        switch (format[i]) {
        case 'Y':
        case 'y': ++years; break;
        case 'm':
        case 'b': ++months; break;
        case 'd': ++days; break;
        case '%': break;
        default: return std::string("%") + format[i] + " is not one of %Y %y %m %d %b %%";
        }
    }
    // %m and %b share one count, so a format with both is refused, as is one with %Y and %y.
    if (years != 1 || months != 1 || days != 1)
        return "a date format names the year (%Y or %y), the month (%m or %b) and the day (%d) once each";
    return std::nullopt;
}

std::optional<station::Date> read_date(std::string_view text, std::string_view format) {
    station::Date d;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Literal text, with %% matching a single % in the text; the second % of the pair is
        // skipped below.
        if (format[i] != '%' || i + 1 == format.size() || format[i + 1] == '%') {
            if (pos >= text.size() || text[pos] != format[i]) return std::nullopt;
            ++pos;
            if (format[i] == '%') ++i;
            continue;
        }
        char c = format[++i];
        int v = 0;
        if (c == 'Y') {
            if (!read_digits(text, pos, 1, 4, &v)) return std::nullopt;
            d.year = v;
        } else if (c == 'y') {
            if (!read_digits(text, pos, 2, 2, &v)) return std::nullopt;
            d.year = year_of_two_digits(v);
        } else if (c == 'm') {
            if (!read_digits(text, pos, 1, 2, &v)) return std::nullopt;
            d.month = v;
        } else if (c == 'd') {
            if (!read_digits(text, pos, 1, 2, &v)) return std::nullopt;
            d.day = v;
        } else if (c == 'b') {
            std::size_t start = pos;
            while (pos < text.size() && ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z'))) ++pos;
            d.month = month_number(text.substr(start, pos - start));
            if (d.month == 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Text left over is a mismatch: by %Y-%m-%d, 2024-03-07 is read but 2024-03-07x is not.
    if (pos != text.size()) return std::nullopt;
    return d;
}

}  // namespace nimbo::merge
