// nimbolarium: a weather station program for the amateur observer.
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "platform/console.hpp"
#include "platform/terminal/stream_backend.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "shell/shell.hpp"

int main() {
    // On a terminal the screen is drawn; from a script, keys come from standard input and the
    // screen goes to standard output as plain text.
    std::unique_ptr<nimbo::Backend> backend;
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) backend = nimbo::TerminalBackend::open();
    if (!backend) backend = std::make_unique<nimbo::StreamBackend>(STDIN_FILENO, stdout);
    nimbo::Console::get().install(std::move(backend));
    int status = nimbo::run_program();
    nimbo::Console::get().backend().restore();
    return status;
}
