// Buffered standard input: whole typed lines waiting to be read, and the formatted reads the
// program uses on them, with C's rules (white space and line ends skipped before an item, the
// character that ends an item left pending, a reply that is not a number stored nowhere and left
// pending). Numbers are read the same in every locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nimbo {

class InputBuffer {
public:
    // Supplies the next typed line, ending in '\n'. It does not return at the end of the input
    // (the console ends the program there).
    using LineSource = std::function<std::string()>;

    explicit InputBuffer(LineSource source = {}) : source_(std::move(source)) {}
    void set_source(LineSource source) { source_ = std::move(source); }

    bool scan_int16(std::int16_t& out);               // "%d": out of range is stored as the nearest limit
    bool scan_float(float& out);                      // "%f"
    bool scan_double(double& out);                    // "%lf"
    bool scan_word(char* field, std::size_t size);    // "%s": stores at most size-1 bytes and a zero
    int get_char();                                   // the next character, a new line when none is pending
    void get_line(char* field, std::size_t size);     // gets: the rest of the line, without its newline

    std::string_view pending() const { return std::string_view(buf_).substr(pos_); }
    void drop_pending() { buf_.clear(); pos_ = 0; }
    void append(std::string_view line) { buf_.append(line); }

private:
    void need_line();  // fetch a line when nothing is pending
    void skip_space();
    void compact();

    LineSource source_;
    std::string buf_;
    std::size_t pos_ = 0;
};

// The parsers behind the numeric reads, on a text that starts at the number (no leading white
// space). They return how many bytes the number took, 0 when the text does not begin with one.
std::size_t parse_int16(std::string_view text, std::int16_t& out);
std::size_t parse_float(std::string_view text, float& out);
std::size_t parse_double(std::string_view text, double& out);

}  // namespace nimbo
