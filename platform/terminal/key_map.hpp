// The keys a terminal description names, by capability name, and the PC key press each one is.
// The terminal backend looks each name up in the description and hands the bytes it finds to the
// key decoder. Pure: no terminal library here.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <span>
#include <string>

#include "platform/core/keys.hpp"

namespace nimbo {

struct NamedKey {
    std::string capability;  // "kcuu1", "kf13", "kUP5"
    Key key;
};
// Cursor and editing keys, their shifted and modified forms, function keys 1-63 as xterm numbers
// them (1-12 plain, then Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift), the keypad keys, Backspace
// and Shift-Tab.
std::span<const NamedKey> terminal_keys();

}  // namespace nimbo
