// A model of a terminal's screen for tests: fed the bytes a program writes, it does with them
// what xterm and tmux do (cursor moves, autowrap at the right margin, erasing in the current
// background with no foreground, scroll regions, inserting and deleting, repeating the last
// character to the end of the line, colours), so a test can compare what the terminal ends up
// showing with what was meant. With tmux's rules, a character repeated must be plain ASCII (tmux
// repeats nothing after a UTF-8 character). Device-control strings (ESC P ... ESC \) are handed to a callback:
// tests write them between frames as markers. It answers the device attributes request as a
// terminal without graphics does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/utf8.hpp"

namespace nimbo::test {

struct TermCell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;  // -1: the terminal's default colour
    bool bold = false, reverse = false;
    bool operator==(const TermCell&) const = default;
};

class TerminalModel {
public:
    TerminalModel(int cols, int rows);

    void feed(std::string_view bytes);
    void use_tmux_rules() { tmux_rules_ = true; }

    const TermCell& at(int row, int col) const { return grid()[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    int cursor_row() const { return y_; }
    int cursor_col() const { return x_; }
    bool cursor_visible() const { return cursor_visible_; }
    // Sequences the model does not know, so that a test notices output it cannot judge.
    const std::vector<std::string>& unknown() const { return unknown_; }

    std::function<void(const std::string&)> on_marker;
    // Where the terminal's answers go (to the device attributes request).
    std::function<void(std::string_view)> answer;

private:
    using Grid = std::vector<std::vector<TermCell>>;
    const Grid& grid() const { return alt_on_ ? alt_ : main_; }
    Grid& grid() { return alt_on_ ? alt_ : main_; }
    TermCell erased() const;
    void byte(unsigned char b);
    void ground(unsigned char b);
    void control(unsigned char b);
    void escape(char c);
    void csi(const std::string& body, char final);
    void sgr(const std::vector<int>& args);
    void put(char32_t ch);
    void linefeed();
    void scroll(int n, int top, int bottom);  // n > 0: up
    void erase(int row, int from, int to);

    int cols_, rows_;
    Grid main_, alt_;
    bool alt_on_ = false;
    int y_ = 0, x_ = 0;
    bool wrap_pending_ = false, autowrap_ = true, insert_ = false, cursor_visible_ = true;
    TermCell pen_;  // colours for what is written next
    int top_ = 0, bottom_;
    char32_t last_ = 0;  // the character a repeat writes; 0: none
    bool tmux_rules_ = false;
    struct Saved {
        int y = 0, x = 0;
        TermCell pen;
    } saved_;
    enum class State { Ground, Escape, Csi, Osc, OscEscape, Dcs, DcsEscape, Charset } state_ = State::Ground;
    std::string seq_;
    Utf8Decoder utf8_;  // the character being read in the ground state
    std::vector<std::string> unknown_;
};

}  // namespace nimbo::test
