// Drive the program on the in-memory console: queue keys and typed lines, run a screen, read the
// screen it left.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "tests/support/memory_backend.hpp"

namespace nimbo::test {

class Session {
public:
    explicit Session(MemoryBackend::Options options = {});
    // Queue bytes as key presses ('\n' is Enter).
    Session& type(std::string_view keys);
    Session& press(Key key);
    // Run fn until it returns (result -1) or the program ends (its exit status); running out of
    // queued input ends the program with status 0.
    int run(const std::function<void()>& fn);
    int run_program();  // the whole program from start-up

    MemoryBackend& backend() { return *backend_; }
    Screen& screen() { return Console::get().screen(); }
    std::string row(int r) { return screen().row_text(r); }
    std::string text() { return screen().text(); }
    const Cell& cell(int r, int c) { return screen().at(r, c); }
    // Everything the program wrote, as plain text (form feed per clear).
    const std::string& transcript() const { return transcript_; }

private:
    MemoryBackend* backend_;
    std::string transcript_;
};

}  // namespace nimbo::test
