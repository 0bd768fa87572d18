// The bytes that draw frames on a terminal, from its description's sequences: the cheapest cursor
// move to each run of cells, only the attribute changes a cell needs (a blank needs none of its
// foreground), one clear in a background, and the cursor shown or hidden. Within a run, cells
// alike go out as the cheapest of writing them, repeating the character (rep), erasing (ech) or
// erasing to the end of the line (el), where the description has them. It keeps what it last told
// the terminal, so nothing is sent twice; forget() when something else has written.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbo {

// The terminal description's sequences and flags that drawing uses ("" where it has none).
struct TerminalCaps {
    std::string cup, hpa, vpa, cuf, cuf1, cr;
    std::string clear, sgr0, bold, rev, setaf, setab;
    std::string civis, cnorm, smam, rmam;
    std::string ech, el, rep;
    bool am = false, xenl = false;
    bool bce = false;  // erasing fills with the current background
    bool rep_ascii_only = false;  // rep repeats plain ASCII only (tmux: not after a UTF-8 character)
    // Colours drawn (0: none; the cells show only their characters and, in reverse video, a
    // background other than black). Setting it to 0 draws as on a terminal without colours.
    int colors = 0;
    // The description of the terminal the library has set up (setupterm).
    static TerminalCaps loaded();
};

// What a cell is drawn with: terminal colour numbers (-1: the terminal's default), bold, reverse.
struct Ink {
    int fg = -1, bg = -1;
    bool bold = false, reverse = false;
    bool operator==(const Ink&) const = default;
};

class FrameWriter {
public:
    FrameWriter() = default;
    FrameWriter(TerminalCaps caps, bool utf8);

    // The window's size: a cell written in its last column leaves the cursor where the
    // description's margin rules put it.
    void set_size(int cols, int rows) { cols_ = cols, rows_ = rows; }
    // Nothing is known of the terminal's cursor and attributes.
    void forget();
    // The whole terminal to ink's background (which must be one the terminal erases in); the
    // cursor goes home.
    void clear(const Ink& ink);
    void move(int row, int col);
    // ch at the cursor, which moves on; a character that does not take one column shows as '?'.
    void put(char32_t ch, const Ink& ink);
    // A run of cells at the cursor, which ends after them or, where they were erased, at the
    // first erased one. blank_to_end: the row after the run shows blanks like the run's last
    // cell up to the window's edge, so erasing to the end of the line stands for a blank tail.
    struct Drawn {
        char32_t ch;
        Ink ink;
    };
    void put_cells(const Drawn* cells, int n, bool blank_to_end);
    void show_cursor(bool shown);

    std::string& out() { return out_; }
    const TerminalCaps& caps() const { return caps_; }

private:
    std::string move_sequence(int row, int col) const;
    // A sequence with one count in decimal, formatted by the program in the description's form.
    struct CountForm {
        std::string before, after;  // around the count's digits
        bool usable = false;        // the description's sequence has that form
        std::string operator()(int n) const { return before + std::to_string(n) + after; }
    };
    // The form of a sequence whose expansion for count n is lead + before + (n + shift) + after,
    // read from two expansions.
    static CountForm count_form(const std::function<std::string(int)>& expand, std::string_view lead, int shift);
    static char32_t drawable(char32_t ch);
    void append_char(char32_t ch);
    bool erasable(const Ink& ink) const { return !ink.reverse && (caps_.bce || ink.bg == -1); }
    // Attributes back to the terminal's default.
    void plain();
    // The attributes for a cell; a blank (which shows nothing of them) keeps foreground and bold.
    void set_ink(const Ink& want, bool blank);
    void color(const std::vector<std::string>& cache, const std::string& cap, int n);

    TerminalCaps caps_;
    bool utf8_ = true;
    int cols_ = 0, rows_ = 0;
    std::vector<std::string> setaf_, setab_;  // the first 256 colours, formatted once
    CountForm ech_, rep_;  // rep's count after the character written once
    std::string out_;
    // What the terminal was last told; row -1 where the cursor is not known, fg -2 where the
    // attributes are not.
    int row_ = -1, col_ = 0;
    Ink ink_{-2, -2, false, false};
    int cursor_shown_ = -1;
};

}  // namespace nimbo
