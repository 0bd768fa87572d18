// The keyboard: PC key codes through getkey, the key queue, getch/getche, and the terminal key map.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/key_sequences.hpp"
#include "platform/terminal/key_map.hpp"
#include "platform/tools.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

// Follows the keyboard in two halves. The Getkey, Getch, Getche and Delay tests queue keys in a
// Session and read them with the program's input calls inside run(). The KeyMap tests need no
// Session and check how capability names, escape sequences and typed bytes become Key values. Key
// is where the halves meet: the map produces it, and getkey turns it into a number.
TEST(Getkey, ReturnsPcKeyCodes) {
    struct Case {
        const char* name;
        Key key;
        unsigned code;
    };
    // A key with a character gives that character. Otherwise the code is a scan code plus 256 for
    // a plain key, 512 with Shift, 768 with Ctrl or 1024 with Alt, so Alt-a is 1024 + 30 = 1054.
    // The scan code itself can change with the modifier: F1 is 59 (315 - 256) but Shift-F1 is 84.
    // Keypad 1 is reported by its scan code although it has a character.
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
        // A new Session for each case keeps one key from reaching the next.
        Session s;
        s.press(c.key);
        unsigned got = 0;
        s.run([&] { got = getkey(1); });
        EXPECT_EQ(got, c.code) << c.name;
    }
}

TEST(Getkey, ZeroAnswersAtOnceAndTwoDiscardsTypedAheadKeys) {
    Session s;
    // none starts at 1, so the 0 expected below can only come from getkey.
    std::uint16_t none = 1, queued = 0, fresh = 0;
    s.backend().press_later(1, key_for_byte('q'));  // the input goes on, but no key yet
    s.run([&] { none = getkey(0); });
    EXPECT_EQ(none, 0);
    s.run([&] { queued = getkey(0); });
    EXPECT_EQ(queued, 'q');
    // These two are waiting when getkey(2) is called; returning either would mean that the queue
    // was not emptied first.
    s.type("ab");
    s.backend().press_later(1, key_for_byte('z'));  // pressed after the discarding
    s.run([&] { fresh = getkey(2); });
    EXPECT_EQ(fresh, 'z');
}

TEST(Getch, KeyWithoutACharacterGivesZeroAndNoScanCodeAfterwards) {
    Session s;
    s.press(cursor_key(scan::Home));  // scan code 71 is 'G'
    s.press(cursor_key(scan::Up));    // 72 is 'H'
    s.type("x");
    // The -1 start values tell a returned 0 from a call that never happened.
    int a = -1, b = -1, c = -1;
    // If the second call gave the scan code of Home, b would be 'G' and the later results would
    // shift by one. Each call must take a whole key.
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
    // The number uses only "12", which leaves " rest" and the line end unread. getche has to
    // discard them, or it would return the blank instead of k.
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
    // The leftover text must really be gone, not merely passed over, or a later read would find
    // it.
    EXPECT_EQ(Console::get().input().pending(), "");
}

TEST(Delay, SleepsTheGivenTimeAndLeavesKeysQueued) {
    Session s;
    s.backend().press_later(1, key_for_byte('k'));
    std::int32_t before = 0, after = 0;
    s.run([&] {
        before = nimbo::clock();
        delay(speed);
        after = nimbo::clock();
    });
    EXPECT_GE(after - before, speed);
    // The 100 leaves room for the time the calls themselves take; the lower bound has no such
    // slack.
    EXPECT_LT(after - before, speed + 100);
    int key = 0;
    // Read in a second run, after the delay is over, so the key must have stayed in the queue.
    s.run([&] { key = getch(); });
    EXPECT_EQ(key, 'k');
}

TEST(KeyMap, TerminalReadsBecomeOnePcKeyPress) {
    // Keys the terminal description names, by capability.
    auto named = [](std::string_view cap) -> std::optional<Key> {
        for (const NamedKey& k : terminal_keys())
            if (k.capability == cap) return k.key;
        return std::nullopt;
    };
    struct Named {
        const char* cap;
        std::optional<Key> key;
    };
    // Function key capabilities run in groups of twelve: 13 is 12 + 1, Shift-F1; 25 is 24 + 1,
    // Ctrl-F1; 49 is 48 + 1, Alt-F1; and 63 is 60 + 3, Alt-Shift-F3. Names without a PC key give
    // no value.
    const Named names[] = {
        {"kbs", kBackspace},
        {"kf1", Key{0, scan::F1, 0}},
        {"kf12", Key{0, scan::F12, 0}},
        {"kf13", function_key(1, kLeftShift)},
        {"kf25", function_key(1, kCtrl)},
        {"kf49", function_key(1, kAlt)},
        {"kf63", function_key(3, kAlt | kLeftShift)},  // the last the description numbers
        {"kf64", std::nullopt},
        {"kcuu1", cursor_key(scan::Up)},
        {"kri", cursor_key(scan::Up, kLeftShift)},
        {"kUP5", cursor_key(scan::Up, kCtrl)},
        {"kLFT", cursor_key(scan::Left, kLeftShift)},
        {"kdch1", cursor_key(scan::Del)},
        {"knp", cursor_key(scan::PgDn)},
        {"ka1", Key{'7', scan::Home, 0}},
        {"kent", kEnter},
        {"kcbt", Key{0, scan::Tab, kLeftShift}},
        {"kmous", std::nullopt},
    };
    for (const Named& c : names) EXPECT_EQ(named(c.cap), c.key) << c.cap;

    // Bytes as typed, through the decoder with the description's F1 bound.
    struct Typed {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    };
    // An Alt key has no character, only its scan code and the shift state. Escape joins a plain
    // letter as Alt, but before a sequence or a character of several bytes it stays a key of its
    // own. "\x1b" is split from "a" because the hexadecimal escape would swallow the letter.
    const Typed typed[] = {
        {"letter", "a", {key_for_byte('a')}},
        {"Ctrl-letter", "\x01", {Key{1, 30, kCtrl}}},
        {"Enter", "\n", {kEnter}},
        {"carriage return", "\r", {kEnter}},
        {"Backspace byte", "\x7f", {kBackspace}},
        {"Tab", "\t", {Key{9, scan::Tab, 0}}},
        {"Escape", "\x1b", {kEscape}},
        {"F1", "\x1bOP", {Key{0, scan::F1, 0}}},
        {"Alt-a", "\x1b" "a", {Key{0, 30, kAlt}}},
        {"Alt-Z", "\x1bZ", {Key{0, 44, kAlt}}},
        {"Escape then F1", "\x1b\x1bOP", {kEscape, Key{0, scan::F1, 0}}},
        {"Escape then e acute", "\x1b\xc3\xa9", {kEscape, Key{0xC3, 0, 0}, Key{0xA9, 0, 0}}},
        {"e acute as UTF-8 bytes", "\xc3\xa9", {Key{0xC3, 0, 0}, Key{0xA9, 0, 0}}},
        {"euro sign", "\xe2\x82\xac", {Key{0xE2, 0, 0}, Key{0x82, 0, 0}, Key{0xAC, 0, 0}}},
    };
    for (const Typed& c : typed) {
        KeyDecoder d;
        d.bind("\033OP", Key{0, scan::F1, 0});
        d.feed(c.bytes);
        // Releases the lone Escape, which is otherwise held in case a sequence follows.
        d.timeout();
        std::vector<Key> got;
        while (auto k = d.next_key()) got.push_back(*k);
        EXPECT_EQ(got, c.keys) << c.name;
    }
}

TEST(KeyMap, SequencesTheTerminalDescriptionLacksAreOneKeyOrNone) {
    // All three modifiers together are digit 8 in a sequence: 1 + 1 + 2 + 4.
    const std::uint8_t all = kLeftShift | kAlt | kCtrl;
    struct Case {
        const char* seq;
        std::optional<Key> key;
    };
    // The sequences are given without their escape byte. In "[24;6~" the 24 is F12 and 6 - 1 = 5
    // is Shift with Ctrl. A sequence that is not understood gives no key at all rather than the
    // key of its last letter.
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
    // The digits are the ones the sequences use: 2 is Shift, 3 is Alt, 5 is Ctrl. Digit 1 would
    // mean no modifier, so it names no modified key, and neither does an unknown name.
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
    // Without the count the loop would also pass on a table that holds no digits.
    EXPECT_EQ(digits, 10);
}

}  // namespace
}  // namespace nimbo::test
