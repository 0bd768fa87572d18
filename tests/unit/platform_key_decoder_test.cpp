// The key decoder: bytes from the terminal in, PC key presses and the terminal's answers out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace nimbo::test {
namespace {

// Feeds raw terminal bytes to a KeyDecoder and checks the two queues it fills, key presses through
// next_key and terminal answers through next_answer. keys_of and answers_of drain those queues, so
// a later check on the same decoder sees only what was fed since. The tests are mostly tables of
// bytes and expected results, and one table is built by known_sequences from key and modifier
// combinations. Time enters only through timeout(), which releases or drops what the decoder still
// holds, and the string test adds a clock it moves by hand. Input that ends in an unfinished
// sequence therefore needs timeout() before its result can be read.
std::vector<Key> keys_of(KeyDecoder& d) {
    std::vector<Key> out;
    while (auto k = d.next_key()) out.push_back(*k);
    return out;
}

std::vector<TerminalAnswer> answers_of(KeyDecoder& d) {
    std::vector<TerminalAnswer> out;
    while (auto r = d.next_answer()) out.push_back(*r);
    return out;
}

// The shift state xterm's modifier digit stands for: 1 + Shift + 2*Alt + 4*Ctrl.
std::uint8_t shift_of(int modifier) {
    // The digit is a bit field plus one, so 1 means no modifier at all and 6 leaves 5, which is
    // Shift (1) and Ctrl (4).
    int bits = modifier - 1;
    // The digit does not say which Shift key is down, so Shift is reported as the left one.
    return static_cast<std::uint8_t>((bits & 1 ? kLeftShift : 0) | (bits & 2 ? kAlt : 0) | (bits & 4 ? kCtrl : 0));
}

struct Sequence {
    std::string bytes;
    Key key;
};

// Every key sequence the program knows, in each form a terminal sends it, with every modifier.
std::vector<Sequence> known_sequences() {
    struct Letter {
        char final;
        bool function;
        // A scan code when function is false, a function key number from 1 to 4 when it is true;
        // the flag decides which constructor reads it.
        std::uint8_t scan_or_number;
    };
    const Letter letters[] = {
        {'A', false, scan::Up},   {'B', false, scan::Down}, {'C', false, scan::Right}, {'D', false, scan::Left},
        {'H', false, scan::Home}, {'F', false, scan::End},  {'P', true, 1},            {'Q', true, 2},
        {'R', true, 3},           {'S', true, 4},
    };
    // The number before the tilde, with its unmodified key. Several numbers may give one key: 1
    // and 7 are both Home, 4 and 8 both End. The modifier is added in the loop below.
    const std::pair<int, Key> tilde[] = {
        {1, cursor_key(scan::Home)}, {2, cursor_key(scan::Ins)},  {3, cursor_key(scan::Del)},
        {4, cursor_key(scan::End)},  {5, cursor_key(scan::PgUp)}, {6, cursor_key(scan::PgDn)},
        {7, cursor_key(scan::Home)}, {8, cursor_key(scan::End)},  {11, function_key(1)},
        {12, function_key(2)},       {13, function_key(3)},       {14, function_key(4)},
        {15, function_key(5)},       {17, function_key(6)},       {18, function_key(7)},
        {19, function_key(8)},       {20, function_key(9)},       {21, function_key(10)},
        {23, function_key(11)},      {24, function_key(12)},
    };
    std::vector<Sequence> out;
    // 1 to 8 covers all eight combinations of the three modifier bits; 1 is the plain key.
    for (int m = 1; m <= 8; ++m) {
        std::uint8_t shift = shift_of(m);
        // A plain key carries no modifier parameter, so Del is "[3~" and Ctrl-Del, with m at 5, is
        // "[3;5~".
        std::string mod = m == 1 ? "" : ";" + std::to_string(m);
        for (const Letter& l : letters) {
            Key k = l.function ? function_key(l.scan_or_number, shift) : cursor_key(l.scan_or_number, shift);
            // The modifier is the second parameter here, so a modified key needs a 1 in front of
            // it: Up is "[A" and Ctrl-Up is "[1;5A".
            out.push_back({"\033[" + std::string(m == 1 ? "" : "1") + mod + l.final, k});
            // The O form has no first parameter, and the digit stands directly before the letter:
            // "OA" for Up, "O5A" for Ctrl-Up.
            out.push_back({"\033O" + std::string(m == 1 ? "" : std::to_string(m)) + l.final, k});
        }
        for (const auto& [number, plain] : tilde) {
            // The table holds only finished keys, so the function key number is worked back from
            // the scan code. F11 and F12 do not follow F10 and count from their own base. F5 lies
            // 4 above F1, which gives 4 + 1 = 5. The first test relies on no function key having a
            // code between Home and Del.
            Key k = plain.scan >= scan::Home && plain.scan <= scan::Del ? cursor_key(plain.scan, shift)
                                                                         : function_key(plain.scan < scan::F11 ? plain.scan - scan::F1 + 1 : plain.scan - scan::F11 + 11, shift);
            out.push_back({"\033[" + std::to_string(number) + mod + "~", k});
        }
    }
    return out;
}

TEST(KeyDecoder, EveryKnownSequenceWithEveryModifierIsItsKey) {
    for (const Sequence& s : known_sequences()) {
        // Whole, and a byte per read; a letter behind it stays a letter.
        KeyDecoder whole, split;
        // The x shows up a decoder that takes one byte too many, or one that lets the final letter
        // through as typed text.
        whole.feed(s.bytes + "x");
        for (char c : s.bytes) split.feed(static_cast<std::uint8_t>(c));
        // No timeout() has been called, so a finished sequence must be recognised at its last byte
        // and not after a wait. The messages skip the first byte to keep a raw escape out of the
        // test output.
        EXPECT_TRUE(!split.waiting()) << s.bytes.substr(1);
        split.feed("x");
        std::vector<Key> expect = {s.key, key_for_byte('x')};
        EXPECT_EQ(keys_of(whole), expect) << s.bytes.substr(1);
        EXPECT_EQ(keys_of(split), expect) << s.bytes.substr(1);
        // Shift-F3 is "[1;2R", which has the same shape as a cursor report. Nothing awaits a
        // report here, so it must come out as a key and not as an answer.
        EXPECT_TRUE(answers_of(whole).empty()) << s.bytes.substr(1);
    }
}

TEST(KeyDecoder, EscapeAltAndBrokenSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    };
    // What follows the escape decides its meaning. Two escapes alone are Alt-Escape, but with "[A"
    // behind them the first is a key of its own and the second begins the sequence. An unfinished
    // "[1" comes back as Alt-[ and then the digit, so typed text is not lost.
    const Case cases[] = {
        {"lone Escape once the wait runs out", "\033", {kEscape}},
        {"Alt-a", "\033a", {*alt_key_for_byte('a')}},
        {"Alt-Z", "\033Z", {*alt_key_for_byte('Z')}},
        {"Alt-7", "\0337", {*alt_key_for_byte('7')}},
        {"Alt-Escape", "\033\033", {*alt_key_for_byte(27)}},
        {"Escape before a sequence", "\033\033[A", {kEscape, cursor_key(scan::Up)}},
        {"Alt-[ cut short", "\033[", {*alt_key_for_byte('[')}},
        {"a sequence cut short gives its bytes back", "\033[1", {*alt_key_for_byte('['), key_for_byte('1')}},
        {"a control byte breaks a sequence", "\033[1\r", {*alt_key_for_byte('['), key_for_byte('1'), kEnter}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        d.feed(c.bytes);
        // The unfinished cases produce their keys only here; for those already complete the call
        // must change nothing.
        d.timeout();
        EXPECT_EQ(keys_of(d), c.keys) << c.name;
        EXPECT_FALSE(d.waiting()) << c.name;
    }
    // Escape is held until the wait runs out, so that a sequence behind it is not cut.
    KeyDecoder d;
    d.feed("\033");
    EXPECT_TRUE(d.waiting());
    EXPECT_EQ(d.next_key(), std::nullopt);
    d.timeout();
    EXPECT_EQ(d.next_key(), kEscape);
}

// Strings arriving in pieces spaced in time, read as the terminal backend reads them: between
// two pieces the decoder waits what wait_ms() says and then times out, on a clock the test moves.
TEST(KeyDecoder, TerminalStringsInPiecesAreNeverKeys) {
    struct Piece {
        int after_ms;  // the silence before it
        std::string bytes;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Key> keys;
        std::vector<TerminalAnswer> answers;
    };
    // String answers carry only the introducing letter and their text; the prefix, intermediate
    // and number fields stay empty.
    auto answer = [](char intro, std::string text) { return TerminalAnswer{intro, 0, "", {}, std::move(text)}; };
    // The introducer (ESC and its letter, which a terminal sends together), then a byte every
    // gap milliseconds.
    auto spaced = [](const std::string& bytes, int gap) {
        // The first two bytes must stay in one piece: an escape left alone past its own wait
        // becomes the Escape key, as the last case of the table shows.
        std::vector<Piece> out{{0, bytes.substr(0, 2)}};
        for (char c : bytes.substr(2)) out.push_back({gap, std::string(1, c)});
        return out;
    };
    const std::string colour = "\033]11;rgb:0000/0000/0000\007";
    // The limit applies to each silence and not to the whole string. At 300 ms a byte the colour
    // answer takes 22 gaps, 6.6 s in all, and still arrives whole. The cases place the limit above
    // 900 ms, which is survived, and at no more than 1200 ms, which drops the string without
    // turning its bytes into keys.
    const Case cases[] = {
        {"an answer a byte every 20 ms", spaced(colour, 20), {}, {answer(']', "11;rgb:0000/0000/0000")}},
        {"an answer a byte every 300 ms", spaced(colour, 300), {}, {answer(']', "11;rgb:0000/0000/0000")}},
        {"an answer in pieces 900 ms apart", {{0, "\033]11;rgb:0"}, {900, "000/0000"}, {900, "/0000\007"}}, {},
         {answer(']', "11;rgb:0000/0000/0000")}},
        {"a device control string ended by ST in pieces", {{0, "\033P1$r"}, {500, "0;1m\033"}, {700, "\\"}}, {},
         {answer('P', "1$r0;1m")}},
        {"an application command: G and its end are not Exit", spaced("\033_G\033\\", 100), {}, {answer('_', "G")}},
        {"a start of string, BEL inside", spaced("\033Xa\007b\033\\", 600), {}, {answer('X', "a\007b")}},
        {"a privacy message", spaced("\033^pm\033\\", 50), {}, {answer('^', "pm")}},
        {"silent for 1.2 s: dropped, and what follows is typed", {{0, "\033]11;rg"}, {1200, "x"}}, {key_for_byte('x')}, {}},
        {"silent for 1.2 s after its escape", {{0, "\033Pab\033"}, {1200, "x"}}, {key_for_byte('x')}, {}},
        {"another sequence breaks it: dropped, that key read", {{0, "\033Pa"}, {200, "\033[A"}}, {cursor_key(scan::Up)}, {}},
        {"longer than the decoder answers, in pieces", {{0, "\033]" + std::string(3000, '1')}, {800, std::string(3000, '2')},
                                                       {800, "\007x"}},
         {key_for_byte('x')}, {}},
        {"Escape right before a string", {{0, "\033\033]0;t"}, {400, "\007"}}, {kEscape}, {answer(']', "0;t")}},
        {"Escape, then a bracket 30 ms later: no string begins", {{0, "\033"}, {30, "]a"}},
         {kEscape, key_for_byte(']'), key_for_byte('a')}, {}},
    };
    for (const Case& c : cases) {
        std::int64_t now = 0;
        // The clock reads now by reference, so moving the variable moves the decoder's time; now
        // has to be declared first to outlive the decoder.
        KeyDecoder d(true, [&now] { return now; });
        for (const Piece& p : c.pieces) {
            int silence = p.after_ms;
            // Spends the silence in the decoder's own waits. It loops because a timeout may leave
            // something else held, with a new wait to be measured against the rest of the silence.
            while (d.waiting() && d.wait_ms() <= silence) {
                // The silence must be reduced before the clock moves. wait_ms() counts down with
                // the clock, so after the next line it would no longer give the time just spent.
                silence -= d.wait_ms();
                now += d.wait_ms();
                d.timeout();
            }
            // The rest of the silence is too short for a timeout but still counts, so a held
            // string sees the time pass.
            now += silence;
            d.feed(p.bytes);
        }
        // A full silence after the last piece ends any string still open, so nothing may be held
        // afterwards.
        now += KeyDecoder::kStringSilenceMs;
        d.timeout();
        EXPECT_FALSE(d.waiting()) << c.name;
        EXPECT_EQ(keys_of(d), c.keys) << c.name;
        EXPECT_EQ(answers_of(d), c.answers) << c.name;
    }
    // The wait is what is left of the silence, whatever the escape's.
    std::int64_t now = 0;
    KeyDecoder d(true, [&now] { return now; });
    d.feed("\033]0;");
    EXPECT_EQ(d.wait_ms(), KeyDecoder::kStringSilenceMs);
    now += 400;
    d.timeout();  // too early: still held
    EXPECT_TRUE(d.waiting());
    // A timeout that comes too early must not restart the silence: the 400 ms already gone stay
    // spent.
    EXPECT_EQ(d.wait_ms(), KeyDecoder::kStringSilenceMs - 400);
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    // Most of these are well formed but name no key: modifier 9 is past the last combination, and
    // "1;2;3" has one parameter too many. The two long ones must be followed to their end even
    // when their content no longer fits, or the remaining digits would be read as typing.
    const std::string cases[] = {
        "\033[200~",  "\033[201~", "\033[1;5u", "\033[1;2;3A", "\033[1;9A", "\033[99~", "\033[Z",
        "\033Oz",     "\033[12;40R",  // a cursor report nobody awaits
        "\033[" + std::string(400, '1') + "A",  // longer than the decoder holds
        "\033P" + std::string(5000, '1') + "\033\\",  // a string longer than the decoder answers
    };
    for (const std::string& seq : cases) {
        KeyDecoder d;
        // There is no timeout() here, so the x also proves that the decoder found the end of the
        // sequence by itself.
        d.feed(seq + "x");
        EXPECT_EQ(keys_of(d), (std::vector<Key>{key_for_byte('x')})) << seq.substr(1, 20);
    }
}

TEST(KeyDecoder, Utf8ArrivesWholeWhateverTheReads) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::string bytes;  // the key presses, one per byte
    };
    // A broken character becomes one U+FFFD, three key presses (EF BF BD), however many bytes were
    // wrong. The literals are split before "a" and "b" because a hexadecimal escape would take
    // those letters as further digits.
    const Case cases[] = {
        {"e acute", {"\xc3", "\xa9"}, "\xc3\xa9"},
        {"euro sign", {"\xe2", "\x82", "\xac"}, "\xe2\x82\xac"},
        {"beyond the first plane", {"\xf0\x9f", "\x98\x80"}, "\xf0\x9f\x98\x80"},
        {"cut short by a letter", {"\xc3", "a"}, "\xef\xbf\xbd" "a"},
        {"a stray continuation byte", {"\x80" "b"}, "\xef\xbf\xbd" "b"},
        {"an overlong form", {"\xe0\x80\xaf"}, "\xef\xbf\xbd"},
        {"an overlong form at or above 0x80", {"\xe0\x82\x80"}, "\xef\xbf\xbd"},
        {"an overlong four-byte form", {"\xf0\x8f\xbf\xbf"}, "\xef\xbf\xbd"},
        {"a surrogate", {"\xed\xa0\x80"}, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            d.feed(c.reads[i]);
            // Every read but the last leaves a character unfinished, and the decoder has to say so
            // instead of delivering part of it.
            if (i + 1 < c.reads.size()) {
                EXPECT_TRUE(d.waiting()) << c.name;
            }
        }
        std::vector<Key> expect;
        for (char b : c.bytes) expect.push_back(key_for_byte(static_cast<std::uint8_t>(b)));
        EXPECT_EQ(keys_of(d), expect) << c.name;
    }
    // With false the input is not UTF-8 but one byte per character, and the keys still come out as
    // UTF-8: E9 becomes C3 A9.
    KeyDecoder latin1(false);
    latin1.feed("\xe9");
    EXPECT_EQ(keys_of(latin1), (std::vector<Key>{Key{0xC3, 0, 0}, Key{0xA9, 0, 0}}));
}

TEST(KeyDecoder, TerminalAnswersAreRepliesNeverKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        TerminalAnswer reply;
    };
    // The fields are the final letter, the prefix, the intermediate, the numbers and the text.
    // "[?1;2$y" splits into 'y', '?', "$" and {1, 2}. A missing number counts as 0, and one too
    // large stops at 999999.
    const Case cases[] = {
        {"device attributes", "\033[?62;4;22c", TerminalAnswer{'c', '?', "", {62, 4, 22}}},
        {"long device attributes", "\033[?64;1;2;6;9;15;16;17;18;21;22;28c",
         TerminalAnswer{'c', '?', "", {64, 1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28}}},
        {"secondary attributes", "\033[>41;354;0c", TerminalAnswer{'c', '>', "", {41, 354, 0}}},
        {"text area in characters", "\033[8;24;80t", TerminalAnswer{'t', 0, "", {8, 24, 80}}},
        {"text area in pixels", "\033[4;600;800t", TerminalAnswer{'t', 0, "", {4, 600, 800}}},
        {"a mode report", "\033[?1;2$y", TerminalAnswer{'y', '?', "$", {1, 2}}},
        {"an empty number", "\033[?;3c", TerminalAnswer{'c', '?', "", {0, 3}}},
        {"a huge number saturates", "\033[8;99999999999;80t", TerminalAnswer{'t', 0, "", {8, 999999, 80}}},
        {"a device control string", "\033P1$r0;1m\033\\", TerminalAnswer{'P', 0, "", {}, "1$r0;1m"}},
        {"a capability answer", "\033P1+r636f6c6f7273=323536\033\\", TerminalAnswer{'P', 0, "", {}, "1+r636f6c6f7273=323536"}},
        {"an operating system command ended by BEL", "\033]11;rgb:0000/0000/0000\007",
         TerminalAnswer{']', 0, "", {}, "11;rgb:0000/0000/0000"}},
        {"an operating system command ended by ESC \\", "\033]4;1;rgb:cdcd/0000/0000\033\\",
         TerminalAnswer{']', 0, "", {}, "4;1;rgb:cdcd/0000/0000"}},
        {"BEL inside a device control string", "\033Pa\007b\033\\", TerminalAnswer{'P', 0, "", {}, "a\007b"}},
    };
    for (const Case& c : cases) {
        // Between two typed letters, and split in two reads.
        KeyDecoder d;
        std::string all = "a" + c.bytes + "b";
        // Five bytes are the letter and four bytes of the answer, so the cut falls inside every
        // answer in the table.
        d.feed(all.substr(0, 5));
        d.feed(all.substr(5));
        EXPECT_EQ(keys_of(d), (std::vector<Key>{key_for_byte('a'), key_for_byte('b')})) << c.name;
        EXPECT_EQ(answers_of(d), std::vector<TerminalAnswer>{c.reply}) << c.name;
        // A byte per read.
        KeyDecoder bytes;
        for (char ch : all) bytes.feed(static_cast<std::uint8_t>(ch));
        EXPECT_EQ(keys_of(bytes), (std::vector<Key>{key_for_byte('a'), key_for_byte('b')})) << c.name;
        EXPECT_EQ(answers_of(bytes), std::vector<TerminalAnswer>{c.reply}) << c.name;
    }
}

TEST(KeyDecoder, CursorReportIsAReplyOnlyWhileAwaited) {
    KeyDecoder d;
    // These bytes are both Shift-F3 and a report of row 1, column 2. Only await_cursor_report()
    // tells them apart, even when the sequence is bound to a key.
    d.bind("\033[1;2R", function_key(3, kLeftShift));  // as a terminal description names Shift-F3
    d.feed("\033[1;2R");
    EXPECT_EQ(keys_of(d), std::vector<Key>{function_key(3, kLeftShift)});
    d.await_cursor_report();
    d.feed("\033[1;2R");
    EXPECT_TRUE(keys_of(d).empty());
    EXPECT_EQ(answers_of(d), (std::vector<TerminalAnswer>{TerminalAnswer{'R', 0, "", {1, 2}}}));
    // One request covers one report; if it stayed set, the next Shift-F3 would vanish into the
    // answers.
    EXPECT_FALSE(d.awaiting_cursor_report());
    d.await_cursor_report();
    d.feed("\033[1;2P\033[31;120R");  // a key typed before the report still counts
    EXPECT_EQ(keys_of(d), std::vector<Key>{function_key(1, kLeftShift)});
    EXPECT_EQ(answers_of(d), (std::vector<TerminalAnswer>{TerminalAnswer{'R', 0, "", {31, 120}}}));
    d.feed("\033[1;2R");
    EXPECT_EQ(keys_of(d), std::vector<Key>{function_key(3, kLeftShift)});
}

TEST(KeyDecoder, AnswersNobodyTakesAreBoundedAndCanBeDropped) {
    KeyDecoder d;
    // Each answer carries its own number, so the last one kept shows which end of the queue was
    // cut.
    for (int i = 0; i < 1000; ++i) d.feed("\033[?62;" + std::to_string(i) + "c");
    auto kept = answers_of(d);
    // This has to be an ASSERT, since back() below may not be called on an empty vector.
    ASSERT_EQ(kept.size(), KeyDecoder::kMaxAnswers);
    EXPECT_EQ(kept.back(), (TerminalAnswer{'c', '?', "", {62, 999}}));  // the newest are the ones kept

    d.feed("\033[8;24;80t\033[?62;4c\033[8;30;100t");
    d.drop_answers('t');  // a stale window report goes; the attributes stay
    EXPECT_EQ(answers_of(d), (std::vector<TerminalAnswer>{TerminalAnswer{'c', '?', "", {62, 4}}}));
    d.feed("\033[8;24;80t\033[?62;4c");
    d.drop_answers();
    EXPECT_TRUE(answers_of(d).empty());
}

TEST(KeyDecoder, SequencesTheDescriptionNamesComeFirst) {
    KeyDecoder d;
    d.bind("\033[[A", function_key(1));  // a console's F1, which xterm's encoding would swallow
    // Bound to Down although the built-in meaning is Up, so the result shows which one wins. "[B"
    // is left unbound and must still give its usual Down.
    d.bind("\033[A", cursor_key(scan::Down));
    // The second bracket could itself end a sequence, but a bound name begins this way, so the
    // decoder has to wait for more.
    d.feed("\033[[");
    EXPECT_TRUE(d.waiting());
    d.feed("A\033[A\033[B");
    EXPECT_EQ(keys_of(d), (std::vector<Key>{function_key(1), cursor_key(scan::Down), cursor_key(scan::Down)}));
    d.feed("\033[[");
    d.timeout();  // only the beginning of the name came: swallowed as an unknown sequence
    d.feed("x");
    EXPECT_EQ(keys_of(d), std::vector<Key>{key_for_byte('x')});
}

}  // namespace
}  // namespace nimbo::test
