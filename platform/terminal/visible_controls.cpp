/*
 * Runs printed bytes through a UTF-8 decoder, holding them until a character is complete or fails,
 * then copies them or spells out controls; held bytes and decoder state must stay in step.
 */
#include "platform/terminal/visible_controls.hpp"

namespace nimbo {
namespace {

// Bit 7 becomes the M- prefix and adding 0x40 gives the letter: 0x9B leaves 0x1B, then 0x5B, so
// "M-^[".
void caret(std::string& out, unsigned code) {
    if (code >= 0x80) out += "M-";
    code &= 0x7F;
    out += '^';
    out += code == 0x7F ? '?' : static_cast<char>(code + 0x40);
}

}  // namespace

void VisibleControls::plain(std::string& out, unsigned char b) {
    if (b == '\n' || b == '\t' || b == '\r' || b == '\f') out += static_cast<char>(b);
    else if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) caret(out, b);
    else out += static_cast<char>(b);
}

std::string VisibleControls::feed(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        Utf8Decoder::Step step = utf8_.feed(b);
        if (step == Utf8Decoder::cut) {
            out += finish();  // not a character after all: its lead byte is no control
            // finish() has reset the decoder, so b is judged afresh as a possible start.
            step = utf8_.feed(b);
        }
        held_ += static_cast<char>(b);
        if (step == Utf8Decoder::more) continue;
        char32_t ch = utf8_.character();
        if (held_.size() == 1) {
            plain(out, b);
        } else if (step == Utf8Decoder::invalid) {
            for (char c : held_) plain(out, static_cast<unsigned char>(c));  // bytes that make no character
        } else if (ch >= 0x80 && ch < 0xA0) {
            caret(out, ch);  // a C1 control, UTF-8 encoded
        } else {
            out += held_;
        }
        held_.clear();
    }
    return out;
}

// Needed after the last feed(), or a character cut off there is lost.
std::string VisibleControls::finish() {
    std::string out;
    out.swap(held_);
    utf8_.reset();
    return out;
}

}  // namespace nimbo
