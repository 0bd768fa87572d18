// A delimited table read a row at a time from a stream, so that a file of any length takes the
// memory of one row: RFC 4180 quoting (a quoted field may hold the delimiter, quotes doubled and
// line breaks), LF or CR LF line ends, an optional UTF-8 byte order mark.
#pragma once
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace nimbo::merge {

// Reads the next line into line without its LF, as std::getline does, but at most `most` bytes of
// it: a longer line is not read on (*too_long, and false), since no daily file has one and an
// endless one (/dev/zero given as a file) would otherwise take all the memory there is.
bool read_line(std::istream& in, std::string& line, std::size_t most, bool* too_long);

struct TableRow {
    std::vector<std::string> fields;
    int line = 0;  // where the row starts
    std::string problem;  // a quote out of place, a quote never closed; the fields read all the same
    bool blank() const { return fields.size() == 1 && fields[0].empty(); }
};

class RowReader {
public:
    static constexpr std::size_t kMostRowBytes = 1 << 16;  // a row longer is a problem and ends there
    RowReader(std::istream& in, char delimiter) : in_(in), delimiter_(delimiter) {}
    // The next row; false at the end of the input (or when it cannot be read: bad()).
    bool next(TableRow& row);
    bool bad() const { return in_.bad(); }
    // The line that ended the reading by being longer than kMostRowBytes; 0 when none did.
    int too_long() const { return too_long_; }

private:
    bool next_line(std::string& line);
    std::istream& in_;
    char delimiter_;
    int line_ = 0;
    int too_long_ = 0;
    bool first_ = true;
};

}  // namespace nimbo::merge
