/*
 * Splits a stream into rows of fields. read_line takes bytes straight from the stream buffer under
 * a length limit, next_line counts lines and strips a trailing CR and the leading byte order mark,
 * and next applies the quoting, asking for further lines while a quote is open. The line count and
 * the too-long mark last from row to row, and once that mark is set no more is read.
 */
#include "weatherlog/merge/table_rows.hpp"

namespace nimbo::merge {

bool read_line(std::istream& in, std::string& line, std::size_t most, bool* too_long) {
    line.clear();
    *too_long = false;
    std::istream::sentry ready(in, true);
    if (!ready) return false;
    std::streambuf& buf = *in.rdbuf();
    for (;;) {
        int c = buf.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without LF still counts: it is returned as true, and the eofbit makes
            // the next call fail.
            in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested before the byte is added, so a line of exactly most bytes followed by LF passes.
        if (line.size() == most) {
            *too_long = true;
            return false;
        }
        line += static_cast<char>(c);
    }
}

bool RowReader::next_line(std::string& line) {
    if (too_long_) return false;
    bool too_long = false;
    if (!read_line(in_, line, kMostRowBytes, &too_long)) {
        if (too_long) too_long_ = line_ + 1;
        return false;
    }
    ++line_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    first_ = false;
    return true;
}

bool RowReader::next(TableRow& row) {
    row.fields.assign(1, std::string());
    row.problem.clear();
    std::string line;
    if (!next_line(line)) return false;
    row.line = line_;
    bool quoted = false, was_quoted = false;
    for (;;) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            std::string& f = row.fields.back();
            if (quoted) {
                if (c != '"') f += c;
                else if (i + 1 < line.size() && line[i + 1] == '"') f += line[++i];
                else quoted = false;
            } else if (c == delimiter_) {
                row.fields.emplace_back();
                was_quoted = false;
            } else if (c == '"' && f.empty() && !was_quoted) {
                quoted = was_quoted = true;
            } else {
                if ((c == '"' || was_quoted) && row.problem.empty())
                    row.problem = c == '"' ? "a quote inside an unquoted field" : "text after a closing quote";
                f += c;
            }
        }
        if (!quoted) return true;
        // read_line limits a single line, so a quoted field running over many lines needs this
        // limit of its own.
        if (row.fields.back().size() > kMostRowBytes) {
            row.problem = "a quoted field longer than " + std::to_string(kMostRowBytes) + " bytes (a quote never closed?)";
            return true;
        }
        // A line break inside the quotes belongs to the field.
        if (!next_line(line)) {
            if (row.problem.empty()) row.problem = "a quoted field never closed";
            return true;
        }
        row.fields.back() += '\n';
    }
}

}  // namespace nimbo::merge
