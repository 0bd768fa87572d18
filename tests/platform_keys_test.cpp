// The keyboard: PC key codes through getkey, the key queue, getch/getche, and the terminal key map.
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
// Must be defined before curses.h, like the one above. Without NCURSES_NOMACROS curses would
// define getch as a macro, which would rewrite the calls of the program's own getch in these
// tests.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/key_map.hpp"
#include "shell/tools.hpp"
#include "tests/harness.hpp"

namespace nimbo::test {
namespace {

TEST(Getkey, ReturnsPcKeyCodes) {
    struct Case {
        const char* name;
        Key key;
        unsigned code;
    };
    // A key with a character gives that character; others give their scan code plus 256, or 512
    // with Shift, 768 with Ctrl and 1024 with Alt. Home is thus 256 + 71 = 327 and Alt-a 1024 + 30
    // = 1054. Keypad 1 carries the character '1' but must still come out as 335 and not as 49.
    const Case cases[] = {
        {"a", key_for_byte('a'), 97},
        {"Shift-a", key_for_byte('A'), 65},
        {"Ctrl-a", key_for_byte(1), 1},
        {"Enter", kEnter, 13},
        {"Escape", kEscape, 27},
        {"Alt-a", *alt_key_for_byte('a'), 1054},
        {"Alt-1", *alt_key_for_byte('1'), 1024 + 120},
        {"F1", function_key(1), 315},
        {"Shift-F1", function_key(1, kLeftShift), 512 + 84},
        {"Ctrl-F1", function_key(1, kCtrl), 768 + 94},
        {"Alt-F12", function_key(12, kAlt), 1024 + 140},
        {"Home", cursor_key(scan::Home), 256 + 71},
        {"Ctrl-Left", cursor_key(scan::Left, kCtrl), 768 + 115},
        {"Shift-Up", cursor_key(scan::Up, kLeftShift), 512 + 72},
        {"keypad 1", Key{'1', scan::End, 0}, 256 + 79},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that no key is left over from the one before.
        Session s;
        s.press(c.key);
        unsigned got = 0;
        s.run([&] { got = getkey(1); });
        EXPECT_EQ(got, c.code) << c.name;
    }
}

TEST(Getkey, ZeroAnswersAtOnceAndTwoDiscardsTypedAheadKeys) {
    Session s;
    // none starts at 1, so that the 0 expected below can only come from getkey.
    std::uint16_t none = 1, queued = 0, fresh = 0;
    s.backend().press_later(1, key_for_byte('q'));  // the input goes on, but no key yet
    s.run([&] { none = getkey(0); });
    EXPECT_EQ(none, 0);
    s.run([&] { queued = getkey(0); });
    EXPECT_EQ(queued, 'q');
    // Both letters are in the queue before the call; an answer of 'a' would mean that it was not
    // emptied first.
    s.type("ab");
    s.backend().press_later(1, key_for_byte('z'));  // pressed after the discarding
    s.run([&] { fresh = getkey(2); });
    EXPECT_EQ(fresh, 'z');
}

// If the scan code followed as a second read, b would be 71 and the last read would not reach x.
// The three variables start at -1, so that a 0 is known to be an answer.
TEST(Getch, KeyWithoutACharacterGivesZeroAndNoScanCodeAfterwards) {
    Session s;
    s.press(cursor_key(scan::Home));  // scan code 71 is 'G'
    s.press(cursor_key(scan::Up));    // 72 is 'H'
    s.type("x");
    int a = -1, b = -1, c = -1;
    s.run([&] {
        a = getch();
        b = getche();
        c = getch();
    });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(s.row(0), "");  // nothing echoed for the arrow
}

TEST(Getche, EchoesAndDropsWhatIsLeftOfAnEarlierLine) {
    Session s;
    // scanf takes 12 and leaves the rest of that line pending. getche must drop it and answer with
    // k, not with the blank after 12; the echo then goes on the next row.
    s.type("12 rest\nk");
    std::int16_t v = 0;
    int key = 0;
    s.run([&] {
        scanf("%d", &v);
        key = getche();
    });
    EXPECT_EQ(key, 'k');
    EXPECT_EQ(s.row(0), "12 rest");
    EXPECT_EQ(s.row(1), "k");
    EXPECT_EQ(Console::get().input().pending(), "");
}

TEST(Delay, SleepsTheGivenTimeAndLeavesKeysQueued) {
    Session s;
    // The key arrives while delay is running, and must neither shorten the sleep nor be lost: the
    // getch at the end still finds it.
    s.backend().press_later(1, key_for_byte('k'));
    std::int32_t before = 0, after = 0;
    s.run([&] {
        before = nimbo::clock();
        delay(speed);
        after = nimbo::clock();
    });
    EXPECT_GE(after - before, speed);
    // The upper bound leaves some room for a late wake-up, so that a busy machine does not fail
    // the test.
    EXPECT_LT(after - before, speed + 100);
    int key = 0;
    s.run([&] { key = getch(); });
    EXPECT_EQ(key, 'k');
}

TEST(KeyMap, TerminalReadsBecomeOnePcKeyPress) {
    KeyMap map;
    // The number stands for a code handed out at run time, so the map knows it only through bind.
    // The 5 is the modifier digit for Ctrl.
    map.bind(571, *modified_key("kUP", 5));  // a run-time code, as xterm's Ctrl-Up gets
    // The flag tells a curses key code from a character, as their numbers overlap: KEY_F(1) is
    // 265, which is also the character U+0109.
    auto code = [](int c) { return TermInput{true, static_cast<std::uint32_t>(c)}; };
    auto ch = [](std::uint32_t c) { return TermInput{false, c}; };
    struct Case {
        const char* name;
        TermInput in;
        // True when an Escape came just before the input. The two become one Alt key if there is
        // such a key, as for a and X; otherwise Escape stays a key press of its own in front, as
        // with F1.
        bool after_escape;
        // One read can give several keys or none: a character beyond ASCII comes as its UTF-8
        // bytes, so U+20AC gives E2, 82 and AC, and an unknown code gives an empty list.
        std::vector<Key> keys;
    };
    // Curses numbers the function keys on in groups of twelve for each set of modifiers: 13 is
    // Shift-F1, 25 Ctrl-F1, 49 Alt-F1, and 63 is the third of the group from 61, Alt-Shift-F3.
    const Case cases[] = {
        {"letter", ch('a'), false, {key_for_byte('a')}},
        {"Ctrl-letter", ch(1), false, {Key{1, 30, kCtrl}}},
        {"Enter", ch('\n'), false, {kEnter}},
        {"carriage return", ch('\r'), false, {kEnter}},
        {"Backspace byte", ch(127), false, {kBackspace}},
        {"Backspace code", code(KEY_BACKSPACE), false, {kBackspace}},
        {"Tab", ch('\t'), false, {Key{9, scan::Tab, 0}}},
        {"Escape", ch(27), false, {kEscape}},
        {"F1", code(KEY_F(1)), false, {Key{0, scan::F1, 0}}},
        {"F12", code(KEY_F(12)), false, {Key{0, scan::F12, 0}}},
        {"Shift-F1", code(KEY_F(13)), false, {function_key(1, kLeftShift)}},
        {"Ctrl-F1", code(KEY_F(25)), false, {function_key(1, kCtrl)}},
        {"Alt-F1", code(KEY_F(49)), false, {function_key(1, kAlt)}},
        {"Up", code(KEY_UP), false, {cursor_key(scan::Up)}},
        {"Shift-Up", code(KEY_SR), false, {cursor_key(scan::Up, kLeftShift)}},
        {"Ctrl-Up at run time", code(571), false, {cursor_key(scan::Up, kCtrl)}},
        {"Delete", code(KEY_DC), false, {cursor_key(scan::Del)}},
        {"Page Down", code(KEY_NPAGE), false, {cursor_key(scan::PgDn)}},
        {"Alt-Shift-F3, the last numbered", code(KEY_F(63)), false, {function_key(3, kAlt | kLeftShift)}},
        {"keypad 7", code(KEY_A1), false, {Key{'7', scan::Home, 0}}},
        {"keypad Enter", code(KEY_ENTER), false, {kEnter}},
        {"Alt-a", ch('a'), true, {Key{0, 30, kAlt}}},
        {"Alt-X", ch('X'), true, {Key{0, 45, kAlt}}},
        {"Escape then F1", code(KEY_F(1)), true, {kEscape, Key{0, scan::F1, 0}}},
        {"Escape then e acute", ch(0xE9), true, {kEscape, Key{0xC3, 0, 0}, Key{0xA9, 0, 0}}},
        {"e acute as UTF-8 bytes", ch(0xE9), false, {Key{0xC3, 0, 0}, Key{0xA9, 0, 0}}},
        {"euro sign", ch(0x20AC), false, {Key{0xE2, 0, 0}, Key{0x82, 0, 0}, Key{0xAC, 0, 0}}},
        {"unknown code", code(KEY_MOUSE), false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(map.keys(c.in, c.after_escape), c.keys) << c.name;
}

TEST(KeyMap, SequencesTheTerminalDescriptionLacksAreOneKeyOrNone) {
    const std::uint8_t all = kLeftShift | kAlt | kCtrl;
    struct Case {
        // The sequence without the Escape that starts it.
        const char* seq;
        std::optional<Key> key;
    };
    // The modifier number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl: 8 is all three, 6 is
    // Shift and Ctrl, and 9 is beyond the range. A key's final letter or number alone is not
    // enough: a wrong modifier or one parameter too many must give no key.
    const Case cases[] = {
        {"[1;8A", cursor_key(scan::Up, all)},  // Ctrl-Alt-Shift-Up: its 'A' must not choose A
        {"[1;8F", cursor_key(scan::End, all)},
        {"[1;8E", cursor_key(scan::Kp5, all)},
        {"[A", cursor_key(scan::Up)},
        {"OE", cursor_key(scan::Kp5)},
        {"[1;8P", function_key(1, all)},
        {"O2P", function_key(1, kLeftShift)},
        {"[15;8~", function_key(5, all)},
        {"[24;6~", function_key(12, kCtrl | kLeftShift)},
        {"[3;8~", cursor_key(scan::Del, all)},
        {"[6~", cursor_key(scan::PgDn)},
        {"[1;9A", std::nullopt},    // no such modifier
        {"[200~", std::nullopt},    // bracketed paste
        {"[?1;2c", std::nullopt},   // a terminal's report
        {"[1;5u", std::nullopt},
        {"[1;2;3A", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(sequence_key(c.seq), c.key) << c.seq;
}

TEST(KeyMap, ModifierDigitsAndKeypadSequences) {
    // The name is a terminfo capability's and the digit uses the numbering of the sequences above:
    // 2 is Shift, 3 Alt, 5 Ctrl. A digit of 1 would mean no modifier, so it gives no key, as an
    // unknown name does.
    EXPECT_EQ(modified_key("kDC", 2), cursor_key(scan::Del, kLeftShift));
    EXPECT_EQ(modified_key("kHOM", 3), cursor_key(scan::Home, kAlt));
    EXPECT_EQ(modified_key("kNXT", 5), cursor_key(scan::PgDn, kCtrl));
    EXPECT_EQ(modified_key("kUP", 1), std::nullopt);
    EXPECT_EQ(modified_key("kXYZ", 5), std::nullopt);
    // Every keypad digit has a scan code from 71 up, so getkey never reports it as its digit.
    int digits = 0;
    for (const KeypadSequence& k : keypad_sequences())
        if (k.key.ch >= '0' && k.key.ch <= '9') {
            ++digits;
            EXPECT_GE(k.key.scan, 71) << k.bytes;
        }
    // Without this count the loop would also pass if the table held no digits at all.
    EXPECT_EQ(digits, 10);
}

}  // namespace
}  // namespace nimbo::test
