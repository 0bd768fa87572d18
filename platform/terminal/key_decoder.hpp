// Turns the bytes a terminal sends into PC key presses, and what it sends back to requests into
// terminal answers. Pure: the terminal backend feeds it what it reads and tells it when the wait
// for the rest of a sequence has run out; it does no I/O of its own.
//
//   KeyDecoder d;                      // UTF-8 input; KeyDecoder(false) takes bytes as Latin-1
//   d.bind("\033OA", up);              // sequences the terminal description names come first
//   for (byte b : read) d.feed(b);
//   if (d.waiting()) ... wait up to kEscapeWaitMs for more bytes, then d.timeout();
//   while (auto k = d.next_key()) ...  // key presses, in order
//   while (auto r = d.next_answer()) ... // answers, in order
//
// Sequences: ESC '[' parameters/intermediates (0x20-0x3F) and a final byte (0x40-0x7E), or
// ESC 'O' digits and a final byte. A sequence the terminal description names is that key; one in
// xterm's encoding is its key (see sequence_key); any other is swallowed whole, so that none of
// its bytes acts as a key. ESC with another character is Alt with it; ESC alone, once the wait
// has run out, is Escape.
//
// Answers, never keys: a sequence with a private marker ("\033[?62;4c", device attributes),
// window and text-area reports ("\033[8;24;80t"), a cursor-position report ("\033[12;40R")
// while one is awaited, and whole strings: a device control string (ESC 'P'), an operating
// system command (ESC ']'), an application program command (ESC '_'), a start of string
// (ESC 'X') or a privacy message (ESC '^'), each to ESC '\' (an operating system command also
// to BEL, as xterm ends it; in the others BEL is text). Once one has begun, its
// bytes are never keys however slowly they come: it is held until its end, until the terminal
// has been silent for kStringSilenceMs, or until another sequence breaks it; a string cut short
// is dropped, and one longer than kMaxString bytes is swallowed to its end and dropped. (The
// program reads no Alt keys, so ESC with one of these five is always a string.) The cursor
// report looks like Shift-F3 ("\033[1;2R"): call await_cursor_report() right before sending
// the request, and the next such sequence with two numbers is the reply instead of a key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/keys.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {

// What a terminal sent back to a request: a control sequence's parts, or a whole string.
struct TerminalAnswer {
    char final = 0;             // 'c' device attributes, 't' window report, 'R' cursor position;
                                // 'P' a device control string, ']' an operating system command
    char marker = 0;            // '?', '>', '=' or '<' right after ESC '[', 0 without
    std::string intermediates;  // bytes 0x20-0x2F before the final byte
    std::vector<int> params;    // the numbers in order (';' or ':' between); an empty one is 0
    std::string text{};         // a string's bytes between its introducer and its terminator
    bool operator==(const TerminalAnswer&) const = default;
};

class KeyDecoder {
public:
    static constexpr int kEscapeWaitMs = 25;
    static constexpr int kStringSilenceMs = 1000;
    static constexpr std::size_t kMaxString = 4096;  // a longer string is swallowed, not answered

    // Milliseconds on a steady clock: how long a string has been silent is measured on it.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t steady_ms();

    explicit KeyDecoder(bool utf8 = true, Clock clock = steady_ms) : utf8_input_(utf8), clock_(std::move(clock)) {}

    // A sequence (starting with ESC) the terminal description names for a key. It wins over
    // xterm's encoding of the same bytes.
    void bind(std::string_view bytes, Key key);

    void feed(std::uint8_t byte);
    void feed(std::string_view bytes);
    // No more bytes came in time: what is held is settled (a lone ESC is Escape, an unfinished
    // sequence gives back its bytes as Alt and keys, an unfinished character is dropped). A
    // string is dropped once it has been silent for kStringSilenceMs, and held until then.
    void timeout();
    // Something is held that more bytes could still change: wait wait_ms(), then call timeout().
    bool waiting() const { return !seq_.empty() || utf8_.pending(); }
    // A string is held: its wait is what is left of its silence, not the escape's.
    bool in_string() const { return in_string_; }
    // How long to wait for more before timeout(): kEscapeWaitMs, or for a string the rest of
    // its silence (0 once it has run out).
    int wait_ms() const;

    // The next cursor-position report is a reply, not a key.
    void await_cursor_report() { awaiting_cpr_ = true; }
    bool awaiting_cursor_report() const { return awaiting_cpr_; }

    std::optional<Key> next_key();
    std::optional<TerminalAnswer> next_answer();
    // Forget the answers with this final byte that nobody has taken (0: every answer), so that a
    // late answer to an earlier request is not taken for the answer to the next one.
    void drop_answers(char final = 0);

    // Answers nobody takes are kept up to this many; older ones make way for newer.
    static constexpr std::size_t kMaxAnswers = 64;

private:
    enum class Match { None, Prefix, Exact };
    Match bound_match() const;
    void plain_byte(std::uint8_t b);
    void settle();
    void finish(std::string_view seq);
    void finish_csi(std::string_view seq);
    void give_back();
    void key(Key k) { keys_.push_back(k); }
    void character_bytes(char32_t c);
    void string_byte(std::uint8_t b);
    void end_string();
    void drop_string();

    bool utf8_input_;
    std::map<std::string, Key, std::less<>> bound_;
    std::string seq_;        // the sequence being read, from its ESC
    bool overlong_ = false;  // a sequence too long to hold, skipped to its final byte
    bool use_bound_ = true;
    bool awaiting_cpr_ = false;
    bool in_string_ = false;  // seq_ holds a string's introducer, string_ its bytes so far
    bool string_esc_ = false;  // the string's last byte was ESC
    bool string_overlong_ = false;  // more than kMaxString bytes: dropped at its end
    std::string string_;
    Clock clock_;
    std::int64_t string_heard_ = 0;  // when the string's last byte came
    Utf8Decoder utf8_;
    std::deque<Key> keys_;
    std::deque<TerminalAnswer> answers_;
};

}  // namespace nimbo
