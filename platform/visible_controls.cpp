/*
 * Makes control characters visible as caret text and passes other text through. Input may come in
 * pieces: an unfinished multi-byte character waits in held_, need_ and code_ for the next feed(),
 * and finish() hands back what is still held.
 */
#include "platform/visible_controls.hpp"

namespace nimbo {
namespace {

// 0x1B becomes ^[, 0x7F becomes ^? and 0x9B becomes M-^[.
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
        if (need_ > 0) {
            if ((b & 0xC0) == 0x80) {
                held_ += static_cast<char>(b);
                code_ = (code_ << 6) | (b & 0x3Fu);
                if (--need_ == 0) {
                    if (code_ >= 0x80 && code_ < 0xA0) caret(out, code_);  // a C1 control, UTF-8 encoded
                    else out += held_;
                    held_.clear();
                }
                continue;
            }
            out += finish();  // not a character after all: its lead byte is no control
        }
        if (b >= 0xC0 && b < 0xF8) {
            // need_ counts the continuation bytes still to come.
            need_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            // Keeps the lead byte's payload bits: need_ 2 gives the mask 0x0F.
            code_ = b & (0x3Fu >> need_);
            held_.assign(1, static_cast<char>(b));
            continue;
        }
        plain(out, b);
    }
    return out;
}

std::string VisibleControls::finish() {
    std::string out;
    out.swap(held_);
    need_ = 0;
    return out;
}

}  // namespace nimbo
