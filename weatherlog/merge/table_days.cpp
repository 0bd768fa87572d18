// A delimited daily table read by its map, and the program's own JSON export.
#include <nlohmann/json.hpp>

#include "weatherlog/merge/date_format.hpp"
#include "weatherlog/merge/day_reading.hpp"
#include "weatherlog/merge/table_rows.hpp"

namespace nimbo::merge {

using namespace reading;

namespace {

// The columns a map names, found in the file's header: index in the row, -1 when it lacks one.
struct Columns {
    // read_table_days fills these with places in a row, read_json_days with places in its own list
    // of names. take_row therefore does not index with them but passes them to its caller's cell
    // function.
    int date = -1, year = -1, month = -1, day = -1;
    std::array<int, kFields> fields{};
    std::array<int, kFields> flags{};  // -1 where the file has none
};

// Where a column is in a header row; -1 when it is not there.
int find(const ColumnRef& c, const std::vector<std::string>* header) {
    if (!c.used()) return -1;
    // A column given by number counts from 1, so 3 becomes index 2. The number is not held against
    // the header's width: past the end of a row, cell finds nothing and the field counts as
    // missing.
    if (c.number > 0) return c.number - 1;
    if (!header) return -1;
    for (std::size_t i = 0; i < header->size(); ++i)
        if (trimmed((*header)[i]) == c.name) return static_cast<int>(i);
    return -1;
}

// The columns of the map in the header; false with *why for a column the map needs and the file lacks.
bool columns(const DayMap& m, const ReadInput& in, const std::vector<std::string>* header, Columns& c, DayList& list,
             std::string* why) {
    auto lacks = [&](const ColumnRef& ref) {
        *why = std::string(in.map_name) + ":" + std::to_string(ref.line) + ": column \"" + shown_text(ref.name) +
               "\" is not in " + std::string(in.file);
        return false;
    };
    auto need = [&](const ColumnRef& ref, int& at) {
        at = find(ref, header);
        return at >= 0 || !ref.used() || lacks(ref);
    };
    if (!need(m.date, c.date) || !need(m.year, c.year) || !need(m.month, c.month) || !need(m.day, c.day)) return false;
    for (int k = 0; k < kFields; ++k) {
        const FieldMap& fm = m.fields[static_cast<std::size_t>(k)];
        int& at = c.fields[static_cast<std::size_t>(k)];
        at = find(fm.column, header);
        if (at < 0 && fm.column.used() && fm.required) return lacks(fm.column);
        if (at >= 0) list.fields |= bit(static_cast<Field>(k));
        // A flags column the file lacks is no error: the index stays -1 and take_row stores the
        // values without a flags check.
        c.flags[static_cast<std::size_t>(k)] = at >= 0 ? find(fm.flags, header) : -1;
    }
    return true;
}

// Flags "M,Q,S,T": a quality flag (the second) says the value failed the service's checks.
bool failed_checks(std::string_view flags) {
    // With ",X,S," the text after the first comma is "X,S," and its part before the next is "X",
    // so the value failed. ",,S," gives an empty part and passes, as do flags without a comma.
    std::size_t comma = flags.find(',');
    if (comma == std::string_view::npos) return false;
    std::string_view q = flags.substr(comma + 1);
    return !trimmed(q.substr(0, q.find(','))).empty();
}

// One row's day: its date, then its fields.
void take_row(Reading& r, const Columns& c, const std::function<const std::string*(int)>& cell) {
    const DayMap& m = *r.in.map;
    auto text = [&](int at) -> std::string_view {
        const std::string* s = cell(at);
        return s ? std::string_view(*s) : std::string_view();
    };
    std::optional<station::Date> date;
    std::string date_text;
    if (c.date >= 0) {
        date_text = std::string(trimmed(text(c.date)));
        date = read_date(date_text, m.format);
        if (date && r.in.name_year && m.format.find("%y") != std::string::npos)
            date->year = station::year_near(date->year, *r.in.name_year);
    } else {
        std::optional<int> y = whole(text(c.year)), d = whole(text(c.day));
        int month = month_number(trimmed(text(c.month)));
        // month_number is asked first; where it gives 0 the text is read as a whole number. A
        // month written 0 stays 0 and counts as unreadable below.
        if (month == 0)
            if (std::optional<int> mm = whole(text(c.month))) month = *mm;
        date_text = std::string(trimmed(text(c.year))) + "-" + std::string(trimmed(text(c.month))) + "-" +
                    std::string(trimmed(text(c.day)));
        if (y && d && month) date = station::Date{*y, month, *d};
        // Parts that cannot be read end the row here. Parts that can, such as month 2 and day 31,
        // form a Date that real_day still has to accept.
        if (!y || !d || !month) {
            r.warning("date", "not a date: \"" + shown_text(date_text) + "\"");
            ++r.list.per_file[r.in.index].lines_left_out;
            return;
        }
    }
    date = real_day(r, date, date_text);
    if (!date) return;
    SourceDay day;
    day.date = *date;
    day.file = r.in.index;
    day.line = r.line;
    // The kept problems and those merely counted are added up, because the kept list stops growing
    // at its limit. With 100 kept and 3 counted the sum is 103, and one more refused value still
    // shows as 104.
    long long before = r.list.more_problems + static_cast<long long>(r.list.problems.size());
    for (int k = 0; k < kFields; ++k) {
        int at = c.fields[static_cast<std::size_t>(k)];
        // A column the file lacks sets neither given nor missing, which tells it apart from a
        // column that is there without a value.
        if (at < 0) continue;
        const std::string* s = cell(at);
        auto f = static_cast<Field>(k);
        if (!s) {  // a short row lacks the value
            day.missing |= bit(f);
            continue;
        }
        if (const std::string* flags = cell(c.flags[static_cast<std::size_t>(k)]); flags && failed_checks(*flags)) {
            day.missing |= bit(f);
            continue;
        }
        store(r, day, f, m.fields[static_cast<std::size_t>(k)], *s);
    }
    // One refused value drops the whole day, its good fields included, while missing values do
    // not.
    if (r.list.more_problems + static_cast<long long>(r.list.problems.size()) == before) keep(r, day);
}

}  // namespace

ReadStatus read_table_days(std::istream& in, const ReadInput& input, DayList& list, std::string* why) {
    const DayMap& m = *input.map;
    RowReader rows(in, m.delimiter);
    TableRow row;
    Reading r{list, input};
    // skip counts rows as RowReader delimits them, so a quoted field with a line break in it makes
    // two lines count as one; blank rows count too.
    for (int skipped = 0; skipped < m.skip && rows.next(row); ++skipped) {}
    Columns c;
    bool have = true;
    if (m.header) {
        have = rows.next(row);
        while (have && row.blank()) have = rows.next(row);
    }
    // next gives false for an overlong line as it does at the end, so this is asked first;
    // otherwise such a line could be reported as an empty file.
    if (rows.too_long()) {
        *why = too_long_line(input.file, rows.too_long(), RowReader::kMostRowBytes);
        return ReadStatus::cannot_read;
    }
    if (m.header && !have && !rows.bad()) {  // not a map's fault: there is nothing to hold its columns
        *why = std::string(input.file) + ": no header row: the file is empty";
        return ReadStatus::cannot_read;
    }
    if (!columns(m, input, m.header && have ? &row.fields : nullptr, c, list, why)) return ReadStatus::map_problem;
    while (have && rows.next(row)) {
        if (row.blank()) continue;
        r.line = row.line;
        if (!row.problem.empty()) {
            r.problem("row", row.problem);
            continue;
        }
        // The pointer leads into row, which the next call of rows.next overwrites. A row shorter
        // than the header gives nullptr for the columns it lacks.
        take_row(r, c, [&](int at) {
            return at >= 0 && static_cast<std::size_t>(at) < row.fields.size() ? &row.fields[static_cast<std::size_t>(at)] : nullptr;
        });
    }
    // The loop also ends on an overlong line or a failed stream, so both are ruled out before ok.
    // Rows taken until then are not undone.
    if (rows.too_long()) {
        *why = too_long_line(input.file, rows.too_long(), RowReader::kMostRowBytes);
        return ReadStatus::cannot_read;
    }
    if (rows.bad()) {
        *why = std::string(input.file) + ": cannot read";
        return ReadStatus::cannot_read;
    }
    return ReadStatus::ok;
}

namespace {

// The lines the top array's objects start on, from text the JSON library has parsed.
std::vector<int> object_lines(std::string_view s) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (ch == '\n') ++line;
        else if (ch == '"') {
            // Brackets inside strings must not change the depth. A backslash skips the character
            // after it, so an escaped quote does not end the string.
            while (++i < s.size() && s[i] != '"') {
                if (s[i] == '\\') ++i;
                else if (s[i] == '\n') ++line;
            }
        } else if (ch == '[' || ch == '{') {
            // In [{...},{...}] the outer bracket makes the depth 1, so both braces are recorded;
            // an object nested inside one opens at depth 2 and adds no line.
            if (depth == 1 && ch == '{') lines.push_back(line);
            ++depth;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return lines;
}

// Each object of the top array as the texts of its members, numbers as the JSON writes them.
class Objects : public nlohmann::json_sax<nlohmann::json> {
public:
    using Take = std::function<void(const std::vector<std::pair<std::string, std::string>>&)>;
    explicit Objects(Take take) : take_(std::move(take)) {}
    std::string error;
    bool shape_wrong = false;

    bool null() override { return value(""); }
    bool boolean(bool b) override { return value(b ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return value(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(std::to_string(v)); }
    // The number's text from the document is kept, so its digits are not changed by a trip through
    // double.
    bool number_float(number_float_t, const string_t& s) override { return value(s); }
    bool string(string_t& s) override { return value(s); }
    bool binary(binary_t&) override { return value(""); }
    bool start_object(std::size_t) override {
        if (depth_ == 1) members_.clear();
        else if (depth_ != 0 || true) shape_wrong = shape_wrong || depth_ != 1;
        ++depth_;
        // False makes sax_parse stop and fail without a call of parse_error, so error stays empty
        // and shape_wrong alone tells the reason.
        return !shape_wrong;
    }
    bool start_array(std::size_t) override {
        shape_wrong = shape_wrong || depth_ != 0;
        ++depth_;
        return !shape_wrong;
    }
    bool end_object() override {
        if (--depth_ == 1) take_(members_);
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    bool value(std::string text) {
        // Depth 2 is inside an object of the top array. In [5] the number arrives at depth 1 and
        // is refused, as is a lone value at depth 0.
        if (depth_ != 2) {
            shape_wrong = true;
            return false;
        }
        members_.emplace_back(key_, std::move(text));
        return true;
    }
    Take take_;
    int depth_ = 0;
    std::string key_;
    std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace

ReadStatus read_json_days(std::string_view text, const ReadInput& input, DayList& list, std::string* why) {
    const DayMap& m = *input.map;
    Columns c;
    // Objects name their members: the map's columns are looked up by name in each.
    std::vector<std::string> names;
    auto add = [&](const ColumnRef& ref) {
        if (!ref.used()) return -1;
        names.push_back(ref.name);
        return static_cast<int>(names.size()) - 1;
    };
    c.date = add(m.date);
    c.year = add(m.year);
    c.month = add(m.month);
    c.day = add(m.day);
    for (int k = 0; k < kFields; ++k) {
        c.flags[static_cast<std::size_t>(k)] = add(m.fields[static_cast<std::size_t>(k)].flags);
        c.fields[static_cast<std::size_t>(k)] = add(m.fields[static_cast<std::size_t>(k)].column);
        if (c.fields[static_cast<std::size_t>(k)] >= 0) list.fields |= bit(static_cast<Field>(k));
    }
    // The lines are gathered before the parse, because the callback needs them while it runs.
    // Objects are handed over in the order they start, none being nested, so the counter pairs
    // each with its line.
    std::vector<int> lines = object_lines(text);
    std::size_t object = 0;
    Reading r{list, input};
    Objects objects([&](const std::vector<std::pair<std::string, std::string>>& members) {
        r.line = object < lines.size() ? lines[object] : 1;
        ++object;
        take_row(r, c, [&](int at) -> const std::string* {
            if (at < 0) return nullptr;
            // A member named twice in one object gives its first value.
            for (const auto& [k, v] : members)
                if (k == names[static_cast<std::size_t>(at)]) return &v;
            return nullptr;
        });
    });
    if (!nlohmann::json::sax_parse(text, &objects) || objects.shape_wrong) {
        *why = std::string(input.file) + ": " + (objects.shape_wrong ? "not an array of objects" : objects.error);
        return ReadStatus::cannot_read;
    }
    return ReadStatus::ok;
}

}  // namespace nimbo::merge
