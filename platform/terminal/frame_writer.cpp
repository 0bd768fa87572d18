/*
 * Builds the bytes that bring a terminal up to date, choosing short sequences for cursor moves and
 * for runs of equal cells. Output collects in out_, while row_, col_, ink_ and cursor_shown_
 * mirror the state the terminal will have after reading it. Later calls write only what differs
 * from that mirror, so it must be dropped with forget() when something else may have changed the
 * terminal. put_cells() draws from the tracked position, so the cursor has to be moved to the
 * first cell beforehand.
 */
#include "platform/terminal/frame_writer.hpp"

#include <climits>
#include <cwchar>

#include "platform/terminal/terminal_description.hpp"
#include "platform/core/utf8.hpp"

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
    c.ech = capability("ech");
    c.el = capability("el");
    c.rep = capability("rep");
    c.am = capability_flag("am");
    c.xenl = capability_flag("xenl");
    c.bce = capability_flag("bce");
    int n = capability_number("colors");
    // Colours count only when both foreground and background can be set; otherwise 0, which also
    // leaves the constructor's colour caches empty.
    c.colors = n > 0 && !c.setaf.empty() && !c.setab.empty() ? n : 0;
    return c;
}

namespace {

// Characters a terminal repeats as written: plain ASCII and the block elements.
bool repeats_well(char32_t ch) { return (ch >= 0x20 && ch < 0x7F) || (ch >= 0x2580 && ch <= 0x259F); }

}  // namespace

// Learns the fixed text around a count from one trial expansion, so that later counts need no
// parameter expansion. shift is the printed number minus the parameter: a rep that prints its
// count less one is expanded with 54322 and shows 54321. The second trial with 7 rejects forms
// where the digits are not simply inserted, such as padded ones.
FrameWriter::CountForm FrameWriter::count_form(const std::function<std::string(int)>& expand, std::string_view lead,
                                               int shift) {
    CountForm form;
    constexpr int kProbe = 54321;
    std::string probe = expand(kProbe - shift);
    std::string digits = std::to_string(kProbe);
    if (probe.compare(0, lead.size(), lead) != 0) return form;
    std::size_t at = probe.find(digits, lead.size());
    if (at == std::string::npos) return form;
    form.before = probe.substr(lead.size(), at - lead.size());
    form.after = probe.substr(at + digits.size());
    form.usable = expand(7 - shift) == std::string(lead) + form(7);
    return form;
}

FrameWriter::FrameWriter(TerminalCaps caps, bool utf8) : caps_(std::move(caps)), utf8_(utf8) {
    // At most 256 entries are prepared; color() expands larger numbers each time they are used.
    for (int n = 0; n < 256 && n < caps_.colors; ++n) {
        setaf_.push_back(with_parameters(caps_.setaf, n));
        setab_.push_back(with_parameters(caps_.setab, n));
    }
    if (!caps_.ech.empty())
        ech_ = count_form([&](int n) { return with_parameters(caps_.ech, n); }, "", 0);
    if (!caps_.rep.empty())
        rep_ = count_form([&](int n) { return with_parameters(caps_.rep, 'x', n); }, "x", -1);
}

void FrameWriter::forget() {
    row_ = -1;
    // -2 means unknown, unlike -1 for the default colour, and makes the next set_ink() start from
    // a full reset.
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
        // The reset has dropped the old foreground and bold, so a blank takes the defaults rather
        // than spending bytes to restore them.
        if (blank) fg = -1, bold = false;
    }
    if (bold && !ink_.bold) out_ += caps_.bold;
    if (want.reverse && !ink_.reverse) out_ += caps_.rev;
    if (fg >= 0 && fg != ink_.fg) color(setaf_, caps_.setaf, fg);
    if (want.bg >= 0 && want.bg != ink_.bg) color(setab_, caps_.setab, want.bg);
    ink_ = Ink{fg, want.bg, bold, want.reverse};
}

void FrameWriter::clear(const Ink& ink) {
    // The colours go out first because terminals with background colour erase fill the cleared
    // screen with the current background.
    set_ink(ink, true);
    out_ += caps_.clear;
    row_ = col_ = 0;
}

void FrameWriter::move(int row, int col) {
    if (row == row_ && col == col_) return;
    out_ += move_sequence(row, col);
    row_ = row;
    col_ = col;
}

std::string FrameWriter::move_sequence(int row, int col) const {
    if (row == row_ && col == col_) return {};
    std::string best = with_parameters(caps_.cup, row, col);
    auto consider = [&](std::string s) {
        // An empty string would win on length yet move nothing, so it is passed over. On a tie the
        // earlier candidate stays.
        if (!s.empty() && s.size() < best.size()) best = std::move(s);
    };
    // Relative moves need a known starting point; from an unknown one only the absolute cup will
    // do.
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
    return best;
}

char32_t FrameWriter::drawable(char32_t ch) {
    // Each cell must advance the cursor by exactly one column, or col_ would no longer match the
    // terminal. Controls, combining marks and double-width characters therefore become a question
    // mark.
    return ch > 0x10FFFF || wcwidth(static_cast<wchar_t>(ch)) != 1 ? U'?' : ch;
}

void FrameWriter::append_char(char32_t ch) {
    if (utf8_ || ch < 0x80) {
        append_utf8(out_, ch);
        return;
    }
    char bytes[MB_LEN_MAX];
    // A fresh state for each character keeps a failed conversion from affecting the next one.
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
    if (n == static_cast<std::size_t>(-1))
        out_ += '?';
    else
        out_.append(bytes, n);
}

void FrameWriter::put_cells(const Drawn* cells, int n, bool blank_to_end) {
    for (int i = 0; i < n;) {
        if (row_ < 0) {  // gone past the margin: the rest as single cells
            put(cells[i].ch, cells[i].ink);
            ++i;
            continue;
        }
        char32_t ch = drawable(cells[i].ch);
        const Ink& ink = cells[i].ink;
        bool blank = ch == U' ';
        int j = i + 1;
        // The run grows over cells that look alike; blanks may differ in foreground and bold,
        // which set_ink() ignores for them.
        while (j < n && drawable(cells[j].ch) == ch &&
               (blank ? cells[j].ink.bg == ink.bg && cells[j].ink.reverse == ink.reverse : cells[j].ink == ink))
            ++j;
        int k = j - i, col = col_;
        // Where writing the bottom-right cell needs the margin turned off, that cell goes alone.
        if (k > 1 && row_ == rows_ - 1 && col + k >= cols_ && caps_.am && !caps_.xenl) --k, --j;
        if (k == 1 && !(blank && j == n && blank_to_end)) {
            put(ch, ink);
            ++i;
            continue;
        }
        // Set before the costs are compared, since every way of writing the run needs the same
        // ink.
        set_ink(ink, blank);
        std::size_t char_bytes = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        std::size_t written = char_bytes * static_cast<std::size_t>(k);
        bool repeats = repeats_well(ch) && (ch < 0x80 || !caps_.rep_ascii_only);
        // The first cell is written as a character and the rest repeated: ten letters with a
        // repeat sequence of 4 bytes cost 5 bytes instead of 10.
        std::string rep = rep_.usable && repeats && k > 1 ? rep_(k - 1) : std::string();
        bool erase = blank && erasable(ink);
        bool to_end = erase && j == n && blank_to_end && !caps_.el.empty() && col + k <= cols_;
        std::string ech;
        if (erase && !caps_.ech.empty()) {
            ech = ech_.usable ? ech_(k) : with_parameters(caps_.ech, k);
            // Erasing leaves the cursor where it was: on to the next cell to write.
            if (j < n) ech += move_sequence(row_, col + k);
        }
        std::size_t best = written;
        enum { Write, Repeat, Erase, EraseLine } how = Write;
        if (!rep.empty() && char_bytes + rep.size() < best) best = char_bytes + rep.size(), how = Repeat;
        if (!ech.empty() && ech.size() < best) best = ech.size(), how = Erase;
        // Erasing to the end of the line wins ties. Neither row_ nor col_ changes, as the cursor
        // stays at the start of the run.
        if (to_end && caps_.el.size() <= best) how = EraseLine;
        switch (how) {
        case Write:
            for (int m = 0; m < k; ++m) put(ch, ink);
            break;
        case Repeat:
            put(ch, ink);
            out_ += rep;
            // A repeat that fills the last column leaves the cursor at the margin, just as put()
            // does, so its position becomes unknown.
            if (col + k >= cols_)
                row_ = -1;
            else
                col_ = col + k;
            break;
        case Erase:
            out_ += ech;  // with the move after it, if any
            col_ = j < n ? col + k : col;
            break;
        case EraseLine: out_ += caps_.el; break;
        }
        i = j;
    }
}

void FrameWriter::put(char32_t ch, const Ink& ink) {
    bool last_col = col_ >= cols_ - 1;
    bool corner = last_col && row_ >= rows_ - 1;
    // Where writing the bottom-right cell would scroll the screen, the margin is turned off for
    // it; without a way to do that, the cell is left as it is.
    bool margin_off = corner && caps_.am && !caps_.xenl;
    if (margin_off && (caps_.rmam.empty() || caps_.smam.empty())) {
        // Marking the position unknown makes the next move an absolute one.
        row_ = -1;
        return;
    }
    ch = drawable(ch);
    set_ink(ink, ch == U' ');
    if (margin_off) out_ += caps_.rmam;
    append_char(ch);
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
    // After forget() the stored value is -1, which matches neither state, so the next call writes
    // its sequence.
    if (s == cursor_shown_) return;
    out_ += shown ? caps_.cnorm : caps_.civis;
    cursor_shown_ = s;
}

}  // namespace nimbo
