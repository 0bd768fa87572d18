// Plain output never carries a control byte that would drive the terminal showing it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/stream_backend.hpp"

namespace nimbo::test {
namespace {

// What the stream backend writes for these writes, one text_written call each.
std::string plain_output(const std::vector<std::string>& writes) {
    std::FILE* out = std::tmpfile();
    int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    {
        // The backend lives only in this block, so it is gone before its input is closed and its
        // output read back.
        StreamBackend b(in, out);
        for (const std::string& w : writes) b.text_written(w);
        b.restore();
    }
    ::close(in);
    std::rewind(out);
    std::string text;
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

// A control byte shows as ^ and the character 64 above it, so 0x1b becomes ^[, and DEL becomes ^?.
// Bytes 0x80 to 0x9f get M- in front and lose 0x80 first: 0x9b gives M-^[.
TEST(PlainOutput, ShowsControlBytesAsVisibleText) {
    struct Row {
        const char* what;
        std::vector<std::string> writes;
        std::string shown;
    };
    // Where a write ends matters: "\b \b" as a write of its own passes through, while a backspace
    // inside a text shows as ^H. The NUL row states its length, 7, because the string would
    // otherwise end at the NUL.
    const Row rows[] = {
        {"clear screen", {"a\x1b[2Jb"}, "a^[[2Jb"},
        {"window title", {"\x1b]0;owned\x07"}, "^[]0;owned^G"},
        {"raw C1 introducer", {"x\x9b" "2J"}, "xM-^[2J"},
        {"C1 introducer in UTF-8", {"x\xc2\x9b" "2J"}, "xM-^[2J"},
        {"C1 split across writes", {"\xc2", "\x9b"}, "M-^["},
        {"C0 and C1 start no character", {"\xc1\x9b" "2J"}, "\xc1M-^[2J"},
        {"an overlong form is no character", {"\xe0\x82\x9b" "2J"}, "\xe0M-^BM-^[2J"},
        {"NUL, DEL and backspace in a text", {std::string("a\0b\x7f" "c\bd", 7)}, "a^@b^?c^Hd"},
        {"layout characters stay", {"a\tb\r\n\f"}, "a\tb\r\n\f"},
        {"the line editor's erase stays", {"ab", "\b \b"}, "ab\b \b"},
        {"UTF-8 text stays, split or whole", {"caf\xc3", "\xa9 \xe2\x96\x88"}, "caf\xc3\xa9 \xe2\x96\x88"},
        {"a lead byte without its character", {"\xc3" "A"}, "\xc3" "A"},
        {"a character cut off at the end", {"z\xe2\x96"}, "z\xe2\x96"},
    };
    for (const Row& r : rows) EXPECT_EQ(plain_output(r.writes), r.shown) << r.what;
}

}  // namespace
}  // namespace nimbo::test
