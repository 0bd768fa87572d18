#include "weatherlog/month/month_import.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/cp437.hpp"
#include "weatherlog/month/month_columns.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/record_checks.hpp"

namespace nimbo {
namespace {

struct Field {
    std::string text;
    int line;  // where the field starts
    // Tells a quoted empty field from nothing at all, which the blank line test in Reader::read
    // needs.
    bool quoted = false;
};

struct Row {
    std::vector<Field> fields;
    int line;
};

struct SyntaxProblem {
    int line;
    std::size_t row, field;  // index among the rows kept, and of the field in its row
    const char* what;
};

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first header
        // name and make it unknown.
        if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    }

    void read() {
        while (i_ < s_.size() && !closed_early_) {
            Row row{{}, line_};
            read_row(row);
            bool blank = row.fields.size() == 1 && !row.fields[0].quoted &&
                         row.fields[0].text.find_first_not_of(" \t") == std::string::npos;
            if (!blank) rows.push_back(std::move(row));  // a blank line has no quote to be wrong
        }
    }

    std::vector<Row> rows;
    std::vector<SyntaxProblem> problems;

private:
    bool line_end() const { return i_ < s_.size() && (s_[i_] == '\r' || s_[i_] == '\n'); }

    // CR LF, a lone CR and a lone LF each end one line. Call it only when line_end() is true,
    // because the current byte is read without a bounds check.
    void skip_line_end() {
        if (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++i_;
        ++i_;
        ++line_;
    }

    // rows.size() is the index the current row will take, as read pushes it only after read_row
    // returns.
    void problem(int line, std::size_t field, const char* what) { problems.push_back({line, rows.size(), field, what}); }

    // Reads fields up to and including the line end. A comma at the end of a line opens one more
    // empty field, so "a," has two fields.
    void read_row(Row& row) {
        for (;;) {
            Field f{{}, line_};
            std::size_t index = row.fields.size();
            if (i_ < s_.size() && s_[i_] == '"') {
                f.quoted = true;
                read_quoted(f, index);
            } else {
                bool quote_seen = false;
                for (; i_ < s_.size() && s_[i_] != ',' && !line_end(); ++i_) {
                    // Reported once per field. The quote is kept as plain text and protects
                    // nothing: a"b,c still splits at the comma.
                    if (s_[i_] == '"' && !quote_seen) {
                        problem(line_, index, "quote inside an unquoted field");
                        quote_seen = true;
                    }
                    f.text += s_[i_];
                }
            }
            row.fields.push_back(std::move(f));
            if (closed_early_) return;
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (line_end()) skip_line_end();
            return;
        }
    }

    // Starts on the opening quote and leaves i_ on a comma, a line end or the end of the text,
    // where read_row expects it.
    void read_quoted(Field& f, std::size_t index) {
        ++i_;
        for (;;) {
            if (i_ >= s_.size()) {
                problem(f.line, index, "quoted field never closed");
                closed_early_ = true;
                return;
            }
            char c = s_[i_++];
            if (c == '"') {
                // Two quotes in a row stand for one and do not close the field: "a""b" reads as
                // a"b.
                if (i_ < s_.size() && s_[i_] == '"') {
                    f.text += '"';
                    ++i_;
                    continue;
                }
                break;
            }
            // A line break inside the quotes is part of the text; CR LF counts as one line.
            if (c == '\n' || (c == '\r' && (i_ >= s_.size() || s_[i_] != '\n'))) ++line_;
            f.text += c;
        }
        if (i_ < s_.size() && s_[i_] != ',' && !line_end()) {
            // The stray text is skipped so that the next field starts in its proper place: "a"b,c
            // reports the first field and still reads c as the second.
            problem(line_, index, "text after a closing quote");
            while (i_ < s_.size() && s_[i_] != ',' && !line_end()) ++i_;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    bool closed_early_ = false;
};

// A problem as import reports it: "FILE:LINE: COLUMN: WHAT".
std::string problem_line(std::string_view file, int line, std::string_view column, std::string_view what) {
    return std::string(file) + ":" + std::to_string(line) + ": " + std::string(column) + ": " + std::string(what);
}

const RecordColumn* column_named(std::string_view name) {
    for (const RecordColumn& c : kColumns)
        if (c.name == name) return &c;
    return nullptr;
}

// Steps one character at a time; a length of zero is taken as malformed.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8_char_length(s.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Stores a field's text in the record, or says why it cannot be stored.
std::optional<std::string> store(const RecordColumn& c, const std::string& text, weather& w) {
    switch (c.kind) {
    case RecordColumn::text: {
        std::span<char> field = c.chars(w);
        if (text.find('\0') != std::string::npos) return "holds a zero byte";
        if (!valid_utf8(text)) return "not valid UTF-8";
        if (text.size() < field.size()) {
            std::memcpy(field.data(), text.data(), text.size());
            return std::nullopt;
        }
        // Text exported from a month with code page 437 bytes: those bytes again, where the
        // UTF-8 is too long for the field.
        std::optional<std::string> fitted = fitting_form(text, field.size() - 1);
        if (!fitted) return "text longer than the " + std::to_string(field.size() - 1) + " bytes its field holds";
        std::memcpy(field.data(), fitted->data(), fitted->size());
        return std::nullopt;
    }
    case RecordColumn::whole: {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc::invalid_argument || end != text.data() + text.size()) return "not a whole number";
        if (ec == std::errc::result_out_of_range || v < -32768 || v > 32767) return "outside -32768..32767";
        *c.number(w) = static_cast<std::int16_t>(v);
        return std::nullopt;
    }
    case RecordColumn::real: {
        float v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc::invalid_argument || end != text.data() + text.size()) return "not a number";
        if (ec == std::errc::result_out_of_range) return "outside the range of a 32-bit float";
        *c.fraction(w) = v;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// A column stored in a record, and the line its value stands on.
struct Stored {
    const RecordColumn* column;
    int line;
};

// Stores a field's text as store() does, a date first checked as a date (it may be written in
// a form longer than its field) unless the values are taken as they stand.
std::optional<std::string> take(const RecordColumn& c, const std::string& text, weather& w, ValueChecks checks) {
    if (checks == ValueChecks::checked && c.name == "date")
        if (auto why = date_problem(text)) return why;
    return store(c, text, w);
}

// Reports the impossible values of a record, each at its column's line, among the columns
// stored (a value that could not be read is not judged again, nor what is judged by it).
template <class Report>
void check_values(const weather& w, const std::vector<Stored>& stored, ValueChecks checks, Report report) {
    if (checks == ValueChecks::as_is) return;
    auto find = [&](std::string_view name) {
        return std::find_if(stored.begin(), stored.end(), [&](const Stored& s) { return s.column->name == name; });
    };
    for (const ValueProblem& p : value_problems(w)) {
        auto at = find(p.column);
        if (at != stored.end() && (p.against.empty() || find(p.against) != stored.end())) report(at->line, p.column, p.what);
    }
}

// What makes a whole text no table at all, in one line: UTF-16, or JSON where CSV is asked for.
std::optional<std::string> not_a_table(std::string_view text, bool json) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
        (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')))
        return "UTF-16 text; a table is saved as UTF-8";
    if (!json && looks_like_json(text)) return "JSON given as CSV";
    return std::nullopt;
}

}  // namespace

bool is_month_file(std::string_view bytes) {
    std::int16_t count = 0;
    weather slots[kSlots];
    return decode_month(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), count, slots);
}

MonthTable read_month_csv(std::string_view text, std::string_view file, ValueChecks checks) {
    MonthTable out;
    auto report = [&](int line, std::string_view column, std::string_view what) {
        out.problems.push_back(problem_line(file, line, column, what));
    };
    if (auto why = not_a_table(text, false)) {
        report(1, "table", *why);
        return out;
    }
    Reader reader(text);
    reader.read();
    auto nth = [](std::size_t i) { return "column " + std::to_string(i + 1); };

    if (reader.rows.empty()) {
        report(1, "header", "no header row");
        return out;
    }
    // Which column each header field names; none for a name that is unknown or repeated.
    const Row& header = reader.rows.front();
    auto comment = [](const Row& row) { return !row.fields[0].quoted && row.fields[0].text.starts_with('#'); };
    if (comment(header)) {
        report(header.line, "header", "a comment line; the first line names the columns");
        return out;
    }
    std::vector<const RecordColumn*> at(header.fields.size(), nullptr);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const Field& f = header.fields[i];
        const RecordColumn* c = column_named(f.text);
        if (!c)
            report(f.line, f.text.empty() ? nth(i) : shown_text(f.text), "unknown column");
        else if (std::find(at.begin(), at.end(), c) != at.end())
            report(f.line, c->name, "column named twice");
        else
            at[i] = c;
    }
    for (const RecordColumn& c : kColumns)
        if (std::find(at.begin(), at.end(), &c) == at.end()) report(header.line, c.name, "missing column");

    auto name_of = [&](std::size_t i) { return i < at.size() && at[i] ? std::string(at[i]->name) : nth(i); };
    // The syntax problems are in row order; next is the first of a row not yet checked.
    std::size_t next = 0;
    for (; next < reader.problems.size() && reader.problems[next].row == 0; ++next)
        report(reader.problems[next].line, nth(reader.problems[next].field), reader.problems[next].what);

    for (std::size_t r = 1; r < reader.rows.size(); ++r) {
        const Row& row = reader.rows[r];
        if (r == kSlots + 1) report(row.line, "row", "more than 32 rows");
        // A record whose date starts with # (typed so at the prompt) has all its fields.
        if (comment(row) && row.fields.size() != at.size()) {
            report(row.line, "row", "a comment line; a table has none");
            while (next < reader.problems.size() && reader.problems[next].row == r) ++next;
            continue;
        }
        std::vector<bool> malformed(row.fields.size(), false);
        for (; next < reader.problems.size() && reader.problems[next].row == r; ++next) {
            const SyntaxProblem& p = reader.problems[next];
            report(p.line, name_of(p.field), p.what);
            malformed[p.field] = true;
        }
        std::size_t n = row.fields.size();
        if (n != at.size()) {
            std::string counts = "ragged row, " + std::to_string(n) + " fields where the header has " + std::to_string(at.size());
            report(row.line, name_of(std::min(n, at.size())), counts);
        }
        weather w{};
        std::vector<Stored> stored;
        for (std::size_t i = 0; i < std::min(n, at.size()); ++i) {
            if (!at[i] || malformed[i]) continue;
            if (auto why = take(*at[i], row.fields[i].text, w, checks)) report(row.fields[i].line, at[i]->name, *why);
            else stored.push_back({at[i], row.fields[i].line});
        }
        check_values(w, stored, checks, report);
        out.days.push_back(w);
    }
    if (!out.problems.empty()) out.days.clear();
    return out;
}

}  // namespace nimbo

namespace nimbo {
namespace {

// What the JSON library does not tell: the line each element of the top array starts on, and
// every number as written (the library keeps only its value, and -0 or 30.15 must be read as
// the CSV reader reads them). Taken from text the library has parsed.
struct JsonPlaces {
    std::vector<int> element_lines;
    std::vector<std::string_view> numbers;  // in document order
};

// Runs before the library parses the text, so it must get through malformed input too; its results
// are matched to rows only after a successful parse. depth is 1 directly inside the top array, and
// element_next marks that the next visible character starts an element.
JsonPlaces json_places(std::string_view s) {
    JsonPlaces p;
    int line = 1, depth = 0;
    bool element_next = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\n') ++line;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The test for ']' keeps an empty array from counting as one element.
        if (depth == 1 && element_next && c != ']') p.element_lines.push_back(line);
        element_next = false;
        if (c == '"') {
            // Skips the string so that brackets, commas and digits in it are not taken for
            // structure. Line breaks need no counting here, as JSON does not allow them unescaped
            // in strings.
            while (++i < s.size() && s[i] != '"')
                if (s[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            element_next = ++depth == 1;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',') {
            element_next = depth == 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = s.find_first_not_of("+-.eE0123456789", i);
            if (end == std::string_view::npos) end = s.size();
            p.numbers.push_back(s.substr(i, end - i));
            // Stays on the number's last character, because the loop moves on by itself.
            i = end - 1;
        }
    }
    return p;
}

struct JsonValue {
    enum Kind { string, number, other } kind;
    std::string text;  // a string's text, a number as written
};

// An element that is not an object still gets a row, with object false, so that row indexes stay
// in step with element_lines.
struct JsonRow {
    bool object = true;
    std::vector<std::pair<std::string, JsonValue>> fields;
};

// The words export writes for a real that is not a number as JSON has them, as strings.
bool float_word(RecordColumn::Kind kind, std::string_view text) {
    return kind == RecordColumn::real && (text == "nan" || text == "-nan" || text == "inf" || text == "-inf");
}

// Whether a string holds what the column would take as a number.
bool written_as_string(const RecordColumn& c, const std::string& text) {
    weather scratch{};
    return !store(c, text, scratch);
}

// The top array's elements, each an object's members with their values; values nested deeper
// count as "other".
class TableEvents : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference, so the list must outlive this object.
    explicit TableEvents(const std::vector<std::string_view>& numbers) : numbers_(numbers) {}

    std::vector<JsonRow> rows;
    bool top_is_array = false;
    std::size_t error_at = 0;  // the byte the syntax error was found at, when not empty
    std::string error;

    bool null() override { return value({JsonValue::other, {}}); }
    bool boolean(bool) override { return value({JsonValue::other, {}}); }
    bool number_integer(number_integer_t) override { return number(); }
    bool number_unsigned(number_unsigned_t) override { return number(); }
    bool number_float(number_float_t, const string_t&) override { return number(); }
    bool string(string_t& s) override { return value({JsonValue::string, s}); }
    bool binary(binary_t&) override { return value({JsonValue::other, {}}); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error_at = position;
        // The library's message after its own "line L, column C: ".
        error = e.what();
        auto at = error.find("column ");
        if (at != std::string::npos && (at = error.find(": ", at)) != std::string::npos) error.erase(0, at + 2);
        return false;
    }

private:
    // Runs for each number at whatever depth and moves next_ on even if value drops the result.
    // json_places lists nested numbers too, so skipping one here would give later fields the wrong
    // spelling.
    bool number() {
        std::string text = next_ < numbers_.size() ? std::string(numbers_[next_]) : std::string();
        ++next_;
        return value({JsonValue::number, std::move(text)});
    }
    // At depth 1 the value is itself an element of the top array, hence a row that is not an
    // object. At depth 2 it belongs to the last key seen; deeper values are dropped.
    bool value(JsonValue v) {
        if (depth_ == 1) rows.push_back({false, {}});
        else if (depth_ == 2 && rows.back().object) rows.back().fields.emplace_back(key_, std::move(v));
        return true;
    }
    // A nested array or object is recorded as "other" before depth_ rises, while key_ still holds
    // its name. Keys inside it overwrite key_, but their values lie too deep to be stored.
    bool open(bool object) {
        if (depth_ == 0) top_is_array = !object;
        else if (depth_ == 1) rows.push_back({object, {}});
        else value({JsonValue::other, {}});
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    const std::vector<std::string_view>& numbers_;
    std::size_t next_ = 0;
    int depth_ = 0;
    std::string key_;
};

}  // namespace

bool looks_like_json(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

MonthTable read_month_json(std::string_view text, std::string_view file, ValueChecks checks) {
    MonthTable out;
    auto report = [&](int line, std::string_view column, std::string_view what) {
        out.problems.push_back(problem_line(file, line, column, what));
    };
    if (auto why = not_a_table(text, true)) {
        report(1, "table", *why);
        return out;
    }
    JsonPlaces places = json_places(text);
    TableEvents events(places.numbers);
    if (!nlohmann::json::sax_parse(text, &events)) {
        std::size_t upto = std::min(events.error_at > 0 ? events.error_at - 1 : 0, text.size());
        char at = upto < text.size() ? text[upto] : '\0';
        report(1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upto), '\n')),
               "json", at == '/' || at == '#' ? "a comment; JSON has none" : events.error);
        return out;
    }
    if (!events.top_is_array) {
        report(1, "json", "not an array of objects");
        return out;
    }
    for (std::size_t r = 0; r < events.rows.size(); ++r) {
        const JsonRow& row = events.rows[r];
        int line = r < places.element_lines.size() ? places.element_lines[r] : 1;
        if (r == kSlots) report(line, "row", "more than 32 rows");
        if (!row.object) {
            report(line, "row", "not an object");
            continue;
        }
        std::vector<const RecordColumn*> seen;
        std::vector<Stored> stored;
        weather w{};
        for (const auto& [name, v] : row.fields) {
            const RecordColumn* c = column_named(name);
            if (!c) {
                report(line, name.empty() ? std::string("\"\"") : shown_text(name), "unknown column");
                continue;
            }
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) {
                report(line, c->name, "column named twice");
                continue;
            }
            seen.push_back(c);
            std::optional<std::string> why;
            if (c->kind == RecordColumn::text && v.kind != JsonValue::string) why = "not a string";
            else if (c->kind != RecordColumn::text && v.kind == JsonValue::string && !float_word(c->kind, v.text))
                why = written_as_string(*c, v.text) ? "a number written as a string" : c->kind == RecordColumn::whole ? "not a whole number" : "not a number";
            else if (c->kind == RecordColumn::whole && v.kind != JsonValue::number) why = "not a whole number";
            else if (c->kind == RecordColumn::real && v.kind == JsonValue::other) why = "not a number";
            else why = take(*c, v.text, w, checks);
            if (why) report(line, c->name, *why);
            else stored.push_back({c, line});
        }
        check_values(w, stored, checks, report);
        for (const RecordColumn& c : kColumns)
            if (std::find(seen.begin(), seen.end(), &c) == seen.end()) report(line, c.name, "missing column");
        out.days.push_back(w);
    }
    if (!out.problems.empty()) out.days.clear();
    return out;
}

}  // namespace nimbo
