/*
 * Reads CSV text into day records and gathers messages about what is wrong with it, each with
 * file, line and column. Reader first splits the whole text into rows and notes syntax problems by
 * row and field. read_month_csv then matches the header against kColumns, so the columns may come
 * in any order, and goes through the later rows, merging in the noted problems and passing
 * well-formed fields to store. Work goes on after a bad field so that one run can show many
 * problems, but a single problem leaves the result without days.
 */
#include "weatherlog/month_import.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/cp437.hpp"
#include "weatherlog/month_columns.hpp"

namespace nimbo {
namespace {

struct Field {
    std::string text;
    int line;  // where the field starts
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
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's
        // name.
        if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    }

    void read() {
        // A line end at the very end of the text starts no further row; after an unclosed quote
        // nothing is left to read.
        while (i_ < s_.size() && !closed_early_) {
            Row row{{}, line_};
            read_row(row);
            // A line holding only an empty pair of quotes is not blank: it stays a row with one
            // field.
            bool blank = row.fields.size() == 1 && row.fields[0].text.empty() && !row.fields[0].quoted;
            if (!blank) rows.push_back(std::move(row));  // a blank line has no quote to be wrong
        }
    }

    std::vector<Row> rows;
    std::vector<SyntaxProblem> problems;

private:
    bool line_end() const { return i_ < s_.size() && (s_[i_] == '\r' || s_[i_] == '\n'); }

    void skip_line_end() {
        if (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++i_;
        ++i_;
        ++line_;
    }

    // The row being read is not yet in rows, so rows.size() is the index it will get.
    void problem(int line, std::size_t field, const char* what) { problems.push_back({line, rows.size(), field, what}); }

    void read_row(Row& row) {
        for (;;) {
            // Each round takes one field, so a comma just before the line end yields one more,
            // empty field: "a," gives two.
            Field f{{}, line_};
            std::size_t index = row.fields.size();
            if (i_ < s_.size() && s_[i_] == '"') {
                f.quoted = true;
                read_quoted(f, index);
            } else {
                // One report per field is enough, however many quotes it holds; the quotes stay in
                // the text.
                bool quote_seen = false;
                for (; i_ < s_.size() && s_[i_] != ',' && !line_end(); ++i_) {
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
                // A doubled quote stands for one quote character, while a single one ends the
                // field: """a""" reads as "a" with its quotes.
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
        // The stray text is dropped up to the next comma or line end, so the fields after it keep
        // their places.
        if (i_ < s_.size() && s_[i_] != ',' && !line_end()) {
            problem(line_, index, "text after a closing quote");
            while (i_ < s_.size() && s_[i_] != ',' && !line_end()) ++i_;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    bool closed_early_ = false;
};

const Column* column_named(std::string_view name) {
    for (const Column& c : kColumns)
        if (c.name == name) return &c;
    return nullptr;
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8_char_length(s.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Stores a field's text in the record, or says why it cannot be stored.
std::optional<std::string> store(const Column& c, const std::string& text, weather& w) {
    switch (c.kind) {
    case Column::text: {
        std::span<char> field = c.chars(w);
        if (text.find('\0') != std::string::npos) return "holds a zero byte";
        if (!valid_utf8(text)) return "not valid UTF-8";
        // The strict comparison leaves room for a zero byte: date has 10 bytes and takes 9. No
        // terminator is written, since the caller passes a zeroed record.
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
    case Column::whole: {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars takes no leading blank or plus sign and stops at the first character that
        // does not fit, so "12.5" ends at the dot and is refused by the end test.
        if (ec == std::errc::invalid_argument || end != text.data() + text.size()) return "not a whole number";
        // A number too big for int leaves v at 0, which would pass the range test; hence the error
        // code is tested too.
        if (ec == std::errc::result_out_of_range || v < -32768 || v > 32767) return "outside -32768..32767";
        *c.number(w) = static_cast<std::int16_t>(v);
        return std::nullopt;
    }
    case Column::real: {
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

}  // namespace

MonthTable read_month_csv(std::string_view text, std::string_view file) {
    Reader reader(text);
    reader.read();
    MonthTable out;
    auto report = [&](int line, std::string_view column, std::string_view what) {
        out.problems.push_back(std::string(file) + ":" + std::to_string(line) + ": " + std::string(column) + ": " +
                               std::string(what));
    };
    auto nth = [](std::size_t i) { return "column " + std::to_string(i + 1); };

    if (reader.rows.empty()) {
        report(1, "header", "no header row");
        return out;
    }
    // Which column each header field names; none for a name that is unknown or repeated.
    const Row& header = reader.rows.front();
    // Indexed by position in the header; a null entry makes that field of the later rows be
    // skipped.
    std::vector<const Column*> at(header.fields.size(), nullptr);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const Field& f = header.fields[i];
        const Column* c = column_named(f.text);
        if (!c)
            report(f.line, f.text.empty() ? nth(i) : shown_text(f.text), "unknown column");
        else if (std::find(at.begin(), at.end(), c) != at.end())
            report(f.line, c->name, "column named twice");
        else
            at[i] = c;
    }
    for (const Column& c : kColumns)
        if (std::find(at.begin(), at.end(), &c) == at.end()) report(header.line, c.name, "missing column");

    auto name_of = [&](std::size_t i) { return i < at.size() && at[i] ? std::string(at[i]->name) : nth(i); };
    // The syntax problems are in row order; next is the first of a row not yet checked.
    std::size_t next = 0;
    for (; next < reader.problems.size() && reader.problems[next].row == 0; ++next)
        report(reader.problems[next].line, nth(reader.problems[next].field), reader.problems[next].what);

    for (std::size_t r = 1; r < reader.rows.size(); ++r) {
        const Row& row = reader.rows[r];
        // Row 0 is the header, so index 33 is the first day too many; the equality test reports it
        // once.
        if (r == kSlots + 1) report(row.line, "row", "more than 32 rows");
        std::vector<bool> malformed(row.fields.size(), false);
        for (; next < reader.problems.size() && reader.problems[next].row == r; ++next) {
            const SyntaxProblem& p = reader.problems[next];
            report(p.line, name_of(p.field), p.what);
            // Keeps a field with broken quoting from being stored, and so from drawing a second
            // message.
            malformed[p.field] = true;
        }
        std::size_t n = row.fields.size();
        if (n != at.size()) {
            std::string counts = "ragged row, " + std::to_string(n) + " fields where the header has " + std::to_string(at.size());
            // The smaller count is the index of the first missing or first surplus field: under 13
            // headings, a row of 12 fields names the thirteenth column and a row of 14 gives
            // "column 14".
            report(row.line, name_of(std::min(n, at.size())), counts);
        }
        weather w{};
        for (std::size_t i = 0; i < std::min(n, at.size()); ++i)
            if (at[i] && !malformed[i])
                if (auto why = store(*at[i], row.fields[i].text, w)) report(row.fields[i].line, at[i]->name, *why);
        out.days.push_back(w);
    }
    // Records were added even where a field failed and stayed zero, so they must not outlive a
    // reported problem.
    if (!out.problems.empty()) out.days.clear();
    return out;
}

}  // namespace nimbo
