#include "platform/terminal/frame_writer.hpp"

#include <climits>
#include <cwchar>

#include "platform/terminal/terminal_description.hpp"
#include "platform/utf8.hpp"

namespace nimbo {

TerminalCaps TerminalCaps::loaded() {
    TerminalCaps c;
    c.cup = capability("cup");
    c.hpa = capability("hpa");
    c.vpa = capability("vpa");
    c.cuf = capability("cuf");
    c.cuf1 = capability("cuf1");
    c.cr = capability("cr");
    c.clear = capability("clear");
    c.sgr0 = capability("sgr0");
    c.bold = capability("bold");
    c.rev = capability("rev");
    c.setaf = capability("setaf");
    c.setab = capability("setab");
    c.civis = capability("civis");
    c.cnorm = capability("cnorm");
    c.smam = capability("smam");
    c.rmam = capability("rmam");
    c.am = capability_flag("am");
    c.xenl = capability_flag("xenl");
    int n = capability_number("colors");
    c.colors = n > 0 && !c.setaf.empty() && !c.setab.empty() && !colors_refused() ? n : 0;
    return c;
}

FrameWriter::FrameWriter(TerminalCaps caps, bool utf8) : caps_(std::move(caps)), utf8_(utf8) {
    for (int n = 0; n < 256 && n < caps_.colors; ++n) {
        setaf_.push_back(with_parameters(caps_.setaf, n));
        setab_.push_back(with_parameters(caps_.setab, n));
    }
}

void FrameWriter::forget() {
    row_ = -1;
    ink_ = Ink{-2, -2, false, false};
    cursor_shown_ = -1;
}

void FrameWriter::plain() {
    out_ += caps_.sgr0;
    ink_ = Ink{};
}

void FrameWriter::color(const std::vector<std::string>& cache, const std::string& cap, int n) {
    if (n >= 0 && static_cast<std::size_t>(n) < cache.size())
        out_ += cache[static_cast<std::size_t>(n)];
    else
        out_ += with_parameters(cap, n);
}

void FrameWriter::set_ink(const Ink& want, bool blank) {
    // A blank shows its background only: its foreground and bold stay as they are.
    bool bold = blank ? ink_.bold : want.bold;
    int fg = blank ? ink_.fg : want.fg;
    // Attributes only go off, and colours only back to the default, all together.
    bool reset = ink_.fg == -2 || ink_.bg == -2 || (ink_.bold && !bold) || (ink_.reverse && !want.reverse) ||
                 (fg == -1 && ink_.fg != -1) || (want.bg == -1 && ink_.bg != -1);
    if (reset) {
        plain();
        if (blank) fg = -1, bold = false;
    }
    if (bold && !ink_.bold) out_ += caps_.bold;
    if (want.reverse && !ink_.reverse) out_ += caps_.rev;
    if (fg >= 0 && fg != ink_.fg) color(setaf_, caps_.setaf, fg);
    if (want.bg >= 0 && want.bg != ink_.bg) color(setab_, caps_.setab, want.bg);
    ink_ = Ink{fg, want.bg, bold, want.reverse};
}

void FrameWriter::clear(const Ink& ink) {
    set_ink(ink, true);
    out_ += caps_.clear;
    row_ = col_ = 0;
}

void FrameWriter::move(int row, int col) {
    if (row == row_ && col == col_) return;
    std::string best = with_parameters(caps_.cup, row, col);
    auto consider = [&](std::string s) {
        if (!s.empty() && s.size() < best.size()) best = std::move(s);
    };
    if (row_ >= 0) {
        if (row == row_) {
            if (col == 0) consider(caps_.cr);
            if (col == col_ + 1) consider(caps_.cuf1);
            if (col > col_) consider(with_parameters(caps_.cuf, col - col_));
            consider(with_parameters(caps_.hpa, col));
        } else if (col == col_) {
            consider(with_parameters(caps_.vpa, row));
        } else if (col == 0 && !caps_.cr.empty() && !caps_.vpa.empty()) {
            consider(caps_.cr + with_parameters(caps_.vpa, row));
        }
    }
    out_ += best;
    row_ = row;
    col_ = col;
}

void FrameWriter::put(char32_t ch, const Ink& ink) {
    bool last_col = col_ >= cols_ - 1;
    bool corner = last_col && row_ >= rows_ - 1;
    // Where writing the bottom-right cell would scroll the screen, the margin is turned off for
    // it; without a way to do that, the cell is left as it is.
    bool margin_off = corner && caps_.am && !caps_.xenl;
    if (margin_off && (caps_.rmam.empty() || caps_.smam.empty())) {
        row_ = -1;
        return;
    }
    wchar_t w = static_cast<wchar_t>(ch);
    if (ch > 0x10FFFF || wcwidth(w) != 1) ch = U'?';
    set_ink(ink, ch == U' ');
    if (margin_off) out_ += caps_.rmam;
    if (utf8_ || ch < 0x80) {
        append_utf8(out_, ch);
    } else {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
        if (n == static_cast<std::size_t>(-1))
            out_ += '?';
        else
            out_.append(bytes, n);
    }
    if (margin_off) out_ += caps_.smam;
    // After the last column the cursor waits at the margin or has gone on, by the terminal's
    // rules: the next move is made from nowhere.
    if (last_col)
        row_ = -1;
    else
        ++col_;
}

void FrameWriter::show_cursor(bool shown) {
    int s = shown ? 1 : 0;
    if (s == cursor_shown_) return;
    out_ += shown ? caps_.cnorm : caps_.civis;
    cursor_shown_ = s;
}

}  // namespace nimbo
