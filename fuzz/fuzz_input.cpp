// Typed-input reads against C's own: every read stores what sscanf would store, or nothing, and
// never writes past its field.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "platform/core/input.hpp"

using namespace nimbo;

namespace {

// NaN compares unequal even to itself, so two NaNs are matched explicitly. Zeros of opposite sign
// count as equal.
bool same_value(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The typed line once; after it the input has ended.
struct End {};
// The second request for a line throws End, so a read that finds nothing in the line and asks for
// more is stopped instead of waiting. The flag sits behind a shared_ptr so that copies of the
// callback agree on whether the line was given.
InputBuffer one_line(const std::string& line) {
    auto given = std::make_shared<bool>(false);
    return InputBuffer([line, given]() -> std::string {
        if (*given) throw End{};
        *given = true;
        return line;
    });
}

void check_int(const std::string& line) {
    InputBuffer in = one_line(line);
    // A marker value: finding it unchanged after a failed read shows that the destination was left
    // alone.
    std::int16_t ours = 12345;
    bool stored = false;
    try { stored = in.scan_int16(ours); } catch (End) {}
    long theirs = 0;
    int n = 0;
    bool c_stored = std::sscanf(line.c_str(), "%ld%n", &theirs, &n) == 1;
    fuzz::check(stored == c_stored, "%d stored where C did not, or the reverse", line);
    if (!stored) {
        fuzz::check(ours == 12345, "%d changed its destination without a number", line);
        return;
    }
    // C reads into a long, so the limit can be applied here: 40000 must come back as 32767 and
    // -40000 as -32768.
    long expect = theirs > INT16_MAX ? INT16_MAX : theirs < INT16_MIN ? INT16_MIN : theirs;
    fuzz::check(ours == expect, "%d value differs from C's (limited to 16 bits)", line);
}

// Looser than check_int: the read may refuse a number that C accepts, but must not store one that
// C refuses. c_format has to suit T, "%f" for float and "%lf" for double, because sscanf writes
// straight into a T.
template <class T>
void check_real(const std::string& line, const char* c_format, bool (InputBuffer::*read)(T&)) {
    InputBuffer in = one_line(line);
    // -7.25 is exact in both float and double, so the unchanged test below needs no tolerance.
    T ours = T(-7.25);
    bool stored = false;
    try { stored = (in.*read)(ours); } catch (End) {}
    T theirs = 0;
    bool c_stored = std::sscanf(line.c_str(), c_format, &theirs) == 1;
    if (!stored) {
        fuzz::check(ours == T(-7.25), "real read changed its destination without a number", line);
        return;
    }
    fuzz::check(c_stored, "real read stored a value where C stores none", line);
    fuzz::check(same_value(ours, theirs), "real read value differs from C's", line);
}

void check_word(const std::string& line, std::size_t size) {
    InputBuffer in = one_line(line);
    auto field = std::make_unique<char[]>(size);  // exact size: ASan sees any overrun
    std::memset(field.get(), 'Z', size);
    field[0] = '\0';
    try { in.scan_word(field.get(), size); } catch (End) {}
    std::size_t len = strnlen(field.get(), size);
    fuzz::check(len < size, "%s left its field without a terminator", line);
    std::string word;
    std::size_t i = line.find_first_not_of(" \t\n\v\f\r");
    // The expected word, found independently of the reader: leading white space skipped, then
    // everything up to the next white space.
    if (i != std::string::npos) word = line.substr(i, line.find_first_of(" \t\n\v\f\r", i) - i);
    fuzz::check(word.compare(0, len, field.get(), len) == 0, "%s stored what is not the word's start", line);
    // A cut word may leave up to three bytes of room unused, as a character of several bytes may
    // not fit. With size 10 there is room for 9, so a cut word must have stored at least 6.
    fuzz::check(len == word.size() || len + 4 > size - 1, "%s cut the word more than a character short", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Field sizes run from 1, with room for the terminator alone, to 20; a first byte of 25 gives
    // 6.
    std::size_t field = 1 + data[0] % 20;
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    line.erase(std::find(line.begin(), line.end(), '\0'), line.end());  // C's reads stop there
    auto nl = line.find('\n');
    // Cut at the first newline and given one back, the text is exactly one line, as one_line
    // promises its reader.
    if (nl != std::string::npos) line.resize(nl);
    line += '\n';
    check_int(line);
    check_real<float>(line, "%f", &InputBuffer::scan_float);
    check_real<double>(line, "%lf", &InputBuffer::scan_double);
    check_word(line, field);
    return 0;
}
