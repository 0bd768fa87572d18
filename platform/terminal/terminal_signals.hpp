// Gives the terminal back when the program is interrupted, killed or crashes, and across a stop
// (Ctrl-Z). The handlers use only async-signal-safe calls: bytes prepared beforehand are written
// with write(), the saved terminal modes are put back with tcsetattr, and the signal is raised
// again with the disposition it had before, so the process still ends the way the signal says.
// A handler waits at most a moment for a terminal that takes no output (stopped, or not read).
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <string_view>

namespace nimbo::terminal_signals {

// Remember the terminal's modes on tty_fd and install the handlers. Call before the terminal
// library starts, so that it keeps its own handlers off. A signal ignored at start stays ignored.
void install(int tty_fd);
// Put the previous handlers back (the terminal has been given back in the ordinary way).
void uninstall();

// The bytes that leave the display (cursor shown, alternate screen off, keypad and modes back).
void set_leave_bytes(std::string_view bytes);
// The bytes that put the palette back; written on leaving only while the palette is changed.
void set_palette_reset_bytes(std::string_view bytes);
void set_palette_changed(bool changed);

// Give the terminal back now: leave bytes, palette reset if needed, the saved modes. Does nothing
// when it has already been given back since the last enter().
void leave();
// The display has been given back in the ordinary way: put back only the saved modes, and keep
// the handlers from writing anything more.
void leave_quietly();
// The program has the terminal again (after a stop it was given back).
void entered();
bool is_left();

// A descriptor that becomes readable when the display needs attention: the window changed size
// or the program continued after a stop.
int wake_fd();
// Take (and clear) what happened since the last call.
bool take_resized();
bool take_continued();

}  // namespace nimbo::terminal_signals
