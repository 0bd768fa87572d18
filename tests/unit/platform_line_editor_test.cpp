// The line editor under stress: very long lines, and erasing after the screen scrolled or shrank.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/key_decoder.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

std::string typed_line(Session& s) {
    std::string line;
    s.run([&] { line = Console::get().read_line(); });
    return line;
}

TEST(LineEditor, KeepsAtMostALineDisciplinesWorthOfBytes) {
    const std::string full(Console::kMaxLine, 'a'), one_short(Console::kMaxLine - 1, 'a');
    struct Row {
        const char* what;
        std::string typed;
        std::string line;
    };
    const Row rows[] = {
        {"far too long", std::string(10000, 'a'), full},
        {"a character that does not fit goes whole", one_short + "\xc3\xa9" "z", one_short + "z"},
        {"Backspace at the limit makes room", full + "b\x7f" "q", one_short + "q"},
        {"a short line", "abc", "abc"},
    };
    for (const Row& r : rows) {
        Session s;
        s.type(r.typed + "\n");
        EXPECT_EQ(typed_line(s), r.line + "\n") << r.what;
    }
}

// Typed bytes that are not UTF-8, as a plain stream may carry them, are stored as the terminal's key
// reader has them: each character that is not one as U+FFFD.
TEST(LineEditor, StoresTypedTextAsUtf8AsTheTerminalDoes) {
    const std::string bad = "\xEF\xBF\xBD";
    struct Row {
        const char* what;
        std::string typed, line;
    };
    const Row rows[] = {
        {"valid characters of 1 to 4 bytes", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8C\xA7", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8C\xA7"},
        {"a code page 437 byte", "caf\x82", "caf" + bad},
        {"bytes that start no character", "\xC0\xFF" "a", bad + bad + "a"},
        {"cut short by another character", "\xC3(", bad + "("},
        {"cut short by the end of the line", "ab\xE2\x82", "ab" + bad},
        {"an overlong form", "\xE0\x80\xAF", bad},
        {"a surrogate", "\xED\xA0\x80", bad},
        {"Backspace takes a character not yet whole", "a\xE2\x82\x7f" "b", "ab"},
    };
    for (const Row& r : rows) {
        Session s;
        s.type(r.typed + "\n");
        EXPECT_EQ(typed_line(s), r.line + "\n") << r.what;
        if (r.typed.find('\x7f') != std::string::npos) continue;
        // What the terminal's key reader makes of the same bytes.
        KeyDecoder terminal(true);
        terminal.feed(r.typed + "\r");
        std::string keys;
        while (auto k = terminal.next_key()) keys += static_cast<char>(k->ch);
        EXPECT_EQ(keys, r.line + "\r") << r.what;
    }
}

TEST(LineEditor, ErasesWhatIsStillShownAfterTheScreenShrank) {
    Session s(MemoryBackend::Options{.cols = 250, .rows = 50});
    s.type(std::string(5500, 'x'));  // 16 full rows and 95 characters of the 17th
    s.backend().resize_to(80, 24);
    s.type(std::string(20, '\x7f') + "\n");
    EXPECT_EQ(typed_line(s), std::string(Console::kMaxLine - 20, 'x') + "\n");
    // The row the line ended on now shows its first 80 characters, 75 of which are still typed.
    EXPECT_EQ(s.row(16), std::string(75, 'x'));
}

TEST(LineEditor, ErasesTheRightCellsAfterTheEchoScrolledTheScreen) {
    Session s;
    Screen& screen = s.screen();
    screen.move_cursor(screen.rows() - 1, screen.cols() - 2);
    s.type("abcd\x7f\x7f\x7f\n");
    EXPECT_EQ(typed_line(s), "a\n");
    EXPECT_EQ(s.row(screen.rows() - 2), std::string(78, ' ') + "a");
    EXPECT_EQ(s.row(screen.rows() - 1), "");
}

TEST(KeysWhileTooSmall, WaitUntilTheDisplayIsLargeEnough) {
    Session s;
    s.backend().resize_to(60, 20);
    s.type("x");
    s.backend().resize_to(80, 24);
    int ch = 0;
    s.run([&] { ch = getch(); });
    EXPECT_EQ(ch, 'x');

    Session small(MemoryBackend::Options{.cols = 79, .rows = 30});
    small.type("x");
    int seen = -1;
    EXPECT_EQ(small.run([&] { seen = kbhit(); seen = getch(); }), 0) << "the input ended with the key unused";
    EXPECT_EQ(seen, 0) << "kbhit saw no key";
    EXPECT_EQ(Console::get().keys().size(), 1u);
}

}  // namespace
}  // namespace nimbo::test
