/*
 * Bytes enter through feed(), and key presses and terminal answers leave through two separate
 * queues. Each byte goes to the first state that applies: an open string, an overlong sequence
 * being skipped, a sequence held in seq_, or plain characters. settle() looks at seq_ again after
 * each byte added to it, and once it can decide, it clears the state before passing leftover bytes
 * back through feed(). timeout() settles what more bytes would have decided.
 */
#include "platform/terminal/key_decoder.hpp"

#include <algorithm>
#include <chrono>

#include "platform/terminal/key_sequences.hpp"
#include "platform/core/utf8.hpp"

namespace nimbo {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 256;  // longer ones are skipped, not held
constexpr int kMaxParam = 999'999;         // numbers saturate here
constexpr std::uint8_t kBel = 0x07;

// char may be signed, so 0xC3 could compare as negative without the cast.
std::uint8_t byte_at(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// What follows ESC to begin a string: device control, operating system command, application
// program command, start of string, privacy message.
bool string_introducer(char c) { return c == 'P' || c == ']' || c == '_' || c == 'X' || c == '^'; }

}  // namespace

std::int64_t KeyDecoder::steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A string last heard at 5000 gives 700 at 5300 and, through the clamp, 0 at 7000.
int KeyDecoder::wait_ms() const {
    if (!in_string_) return kEscapeWaitMs;
    std::int64_t silent = clock_() - string_heard_;
    return static_cast<int>(std::clamp<std::int64_t>(kStringSilenceMs - silent, 0, kStringSilenceMs));
}

// Bytes that are shorter than two or do not start with ESC are ignored; binding the same bytes
// again replaces the key.
void KeyDecoder::bind(std::string_view bytes, Key k) {
    if (bytes.size() >= 2 && byte_at(bytes, 0) == kEsc) bound_[std::string(bytes)] = k;
}

void KeyDecoder::feed(std::string_view bytes) {
    for (char c : bytes) feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::feed(std::uint8_t b) {
    // This comes first because seq_ still holds the introducer while a string is open, so the seq_
    // test below would also match.
    if (in_string_) return string_byte(b);
    if (overlong_) {
        if (sequence_middle(b)) return;
        overlong_ = false;
        seq_.clear();
        // A final byte belongs to the skipped sequence and is swallowed. Another byte, such as
        // ESC, is fresh input, read only after the state is cleared.
        if (!sequence_final(b)) feed(b);
        return;
    }
    if (!seq_.empty()) {
        seq_ += static_cast<char>(b);
        settle();
        return;
    }
    plain_byte(b);
}

// Queues one key per UTF-8 byte: U+00E9 becomes two keys, for 0xC3 and 0xA9.
void KeyDecoder::character_bytes(char32_t c) {
    std::string bytes;
    append_utf8(bytes, c);
    for (char b : bytes) key(key_for_byte(static_cast<std::uint8_t>(b)));
}

void KeyDecoder::plain_byte(std::uint8_t b) {
    if (utf8_.pending()) {
        switch (utf8_.feed(b)) {
        case Utf8Decoder::more: return;
        case Utf8Decoder::done: return character_bytes(utf8_.character());
        case Utf8Decoder::invalid: return character_bytes(U'\uFFFD');
        // Leaves the switch instead of returning, because b is not part of the broken character
        // and must still be read below.
        case Utf8Decoder::cut: character_bytes(U'\uFFFD'); break;  // a character cut short
        }
    }
    if (b == kEsc) {
        seq_.assign(1, static_cast<char>(kEsc));
        return;
    }
    if (b < 0x80) {
        key(key_for_byte(b));
        return;
    }
    if (!utf8_input_) {
        character_bytes(b);  // Latin-1
        return;
    }
    if (utf8_.feed(b) == Utf8Decoder::invalid) character_bytes(U'\uFFFD');
}

// The map is sorted, so names starting with seq_ are neighbours and seq_ itself comes first. An
// exact name that also begins a longer one counts as Prefix; timeout() picks it if nothing
// follows.
KeyDecoder::Match KeyDecoder::bound_match() const {
    auto it = bound_.lower_bound(seq_);
    if (it == bound_.end() || !it->first.starts_with(seq_)) return Match::None;
    if (it->first.size() > seq_.size()) return Match::Prefix;
    auto next = std::next(it);
    if (next != bound_.end() && next->first.starts_with(seq_)) return Match::Prefix;
    // A cursor-position report that happens to read as a key the description names.
    if (awaiting_cpr_ && seq_.back() == 'R') return Match::None;
    return Match::Exact;
}

void KeyDecoder::settle() {
    if (seq_.size() < 2) return;
    if (use_bound_ && byte_at(seq_, 1) != kEsc) {
        Match m = bound_match();
        if (m == Match::Prefix) return;
        if (m == Match::Exact) {
            key(bound_.find(seq_)->second);
            seq_.clear();
            return;
        }
    }
    char intro = seq_[1];
    if (byte_at(seq_, 1) == kEsc) {
        // ESC ESC: Escape before a sequence or a string, or Alt with Escape.
        if (seq_.size() == 2) return;
        if (seq_[2] == '[' || seq_[2] == 'O' || string_introducer(seq_[2])) {
            key(kEscape);
            // Without its first ESC, seq_ is an ordinary sequence start, so settle() runs again to
            // try bound names and strings on it.
            seq_.erase(0, 1);
            settle();
            return;
        }
        std::string rest = seq_.substr(2);
        seq_.clear();
        key(*alt_key_for_byte(kEsc));
        feed(rest);
        return;
    }
    if (string_introducer(intro)) {
        std::string rest = seq_.substr(2);
        // The introducer stays in seq_ because string_byte() and end_string() read seq_[1]. rest
        // has bytes only if a bound name kept them held.
        seq_.resize(2);
        in_string_ = true;
        string_heard_ = clock_();
        feed(rest);
        return;
    }
    if (intro != '[' && intro != 'O') {
        std::string whole;
        // seq_ must be empty afterwards, or the next byte would be added to a finished sequence.
        whole.swap(seq_);
        finish(whole);
        return;
    }
    // The scan covers all held bytes, since a bound name may have kept them past a final byte.
    // With ESC [ A y bound, ESC [ A x finishes ESC [ A and feeds x again.
    for (std::size_t i = 2; i < seq_.size(); ++i) {
        std::uint8_t c = byte_at(seq_, i);
        bool middle = intro == '[' ? sequence_middle(c) : c >= '0' && c <= '9';
        if (middle) continue;
        if (!sequence_final(c)) return give_back();
        std::string whole = seq_.substr(0, i + 1), rest = seq_.substr(i + 1);
        seq_.clear();
        finish(whole);
        feed(rest);
        return;
    }
    if (seq_.size() > kMaxSequence) {
        overlong_ = true;
        // Two bytes are kept so that waiting() stays true while the rest is skipped.
        seq_.resize(2);
    }
}

void KeyDecoder::string_byte(std::uint8_t b) {
    string_heard_ = clock_();
    if (string_esc_) {
        string_esc_ = false;
        if (b == '\\') return end_string();
        // Another sequence starts inside: the string is cut short, and that sequence is read.
        drop_string();
        feed(kEsc);
        feed(b);
        return;
    }
    if (b == kEsc) {
        string_esc_ = true;
    } else if (b == kBel && seq_[1] == ']') {
        end_string();
    } else if (string_.size() < kMaxString) {
        string_ += static_cast<char>(b);
    } else {
        // The bytes are no longer stored, but the string stays open so that its terminator is
        // still recognised. Exactly kMaxString bytes still make an answer.
        string_overlong_ = true;
    }
}

void KeyDecoder::end_string() {
    if (!string_overlong_) {
        TerminalAnswer r;
        r.final = seq_[1];
        r.text = std::move(string_);
        if (answers_.size() >= kMaxAnswers) answers_.pop_front();
        answers_.push_back(std::move(r));
    }
    // Comes last, as it resets the introducer and the overlong flag read above.
    drop_string();
}

void KeyDecoder::drop_string() {
    in_string_ = string_esc_ = string_overlong_ = false;
    string_.clear();
    seq_.clear();
}

// Needs at least two bytes in seq_. ESC [ 1 becomes Alt with '[', then '1'.
void KeyDecoder::give_back() {
    // Not a sequence after all: Alt with its second byte, and the rest as typed.
    std::string rest = seq_.substr(2);
    std::string alt = seq_.substr(0, 2);
    seq_.clear();
    finish(alt);
    feed(rest);
}

void KeyDecoder::finish(std::string_view seq) {
    if (seq.size() == 2) {
        std::uint8_t b = byte_at(seq, 1);
        if (b < 0x80)
            if (auto alt = alt_key_for_byte(b)) return key(*alt);
        // No Alt key exists for b, or b is part of a character beyond ASCII: Escape goes out, then
        // b is read as typed.
        key(kEscape);
        plain_byte(b);
        return;
    }
    if (seq[1] == '[') return finish_csi(seq);
    if (auto k = sequence_key(seq.substr(1))) key(*k);
}

void KeyDecoder::finish_csi(std::string_view seq) {
    // Leaves out ESC, '[' and the final byte: ESC [ ? 62 ; 4 c gives "?62;4", so marker '?' and
    // params 62 and 4.
    std::string_view body = seq.substr(2, seq.size() - 3);
    TerminalAnswer r;
    r.final = seq.back();
    std::size_t i = 0;
    if (!body.empty() && body[0] >= 0x3C && body[0] <= 0x3F) r.marker = body[i++];
    int value = 0;
    bool any = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (c >= '0' && c <= '9') {
            // Capping at each digit keeps the product within int: at most 999,999 * 10 + 9.
            value = std::min(value * 10 + (c - '0'), kMaxParam);
            any = true;
        } else if (c == ';' || c == ':') {
            r.params.push_back(value);
            value = 0;
            // A separator counts as a number seen, so "5;" gives 5 and 0, while an empty body
            // gives no params.
            any = true;
        } else if (c >= 0x20 && c <= 0x2F) {
            r.intermediates += c;
        }
    }
    if (any) r.params.push_back(value);
    bool plain = r.marker == 0 && r.intermediates.empty();
    bool reply = r.marker != 0 || (plain && r.final == 't') ||
                 (plain && r.final == 'R' && awaiting_cpr_ && r.params.size() == 2);
    if (reply) {
        // A marked report ending in 'R' ends the wait too.
        if (r.final == 'R') awaiting_cpr_ = false;
        if (answers_.size() >= kMaxAnswers) answers_.pop_front();
        answers_.push_back(std::move(r));
        return;
    }
    if (auto k = sequence_key(seq.substr(1))) key(*k);
}

void KeyDecoder::timeout() {
    if (in_string_) {
        // Held until the terminal has been silent long enough; then what came is dropped.
        if (wait_ms() == 0) drop_string();
        return;
    }
    if (overlong_) {
        overlong_ = false;
        seq_.clear();
    }
    if (!seq_.empty()) {
        if (auto it = bound_.find(seq_); it != bound_.end()) {
            key(it->second);
            seq_.clear();
        } else {
            // What xterm's encoding makes of the bytes held, without waiting for longer names.
            std::string held;
            held.swap(seq_);
            // With bound names on, the same prefix would match again and the bytes would stay
            // held.
            use_bound_ = false;
            feed(held);
            use_bound_ = true;
            if (in_string_) {
                // They began a string after all: it waits for its own end.
            } else if (overlong_) {
                overlong_ = false;
                seq_.clear();
            } else if (seq_.size() == 1) {
                key(kEscape);
                seq_.clear();
            } else if (seq_.size() == 2 && byte_at(seq_, 1) == kEsc) {
                key(*alt_key_for_byte(kEsc));
                seq_.clear();
            } else if (!seq_.empty()) {
                // An unfinished sequence such as ESC [ 1 is left; the shorter cases above were
                // taken out first, as give_back() needs two bytes.
                give_back();
            }
        }
    }
    utf8_.reset();  // a character cut short is dropped
}

std::optional<Key> KeyDecoder::next_key() {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

std::optional<TerminalAnswer> KeyDecoder::next_answer() {
    if (answers_.empty()) return std::nullopt;
    // Moved out before pop_front() destroys the element.
    TerminalAnswer r = std::move(answers_.front());
    answers_.pop_front();
    return r;
}

void KeyDecoder::drop_answers(char final) {
    std::erase_if(answers_, [final](const TerminalAnswer& r) { return final == 0 || r.final == final; });
}

}  // namespace nimbo
