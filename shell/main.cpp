// nimbolarium: a weather station program for the amateur observer.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/console.hpp"
#include "platform/terminal/stream_backend.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "shell/command_line.hpp"
#include "shell/shell.hpp"

int main(int argc, char** argv) {
    nimbo::Invocation how = nimbo::run_command_line(argc, argv, std::cin, std::cout, std::cerr);
    if (!how.interactive) return how.status;
    // Writing past the file-size limit fails (and the save says so) instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // On a terminal the screen is drawn; from a script, keys come from standard input and the
    // screen goes to standard output as plain text. So it does on a terminal that cannot show
    // the screen, with keys read one at a time.
    std::unique_ptr<nimbo::Backend> backend;
    bool on_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (on_terminal) {
        std::string why_not;
        backend = nimbo::TerminalBackend::open(&why_not);
        if (!backend) std::fprintf(stderr, "nimbolarium: %s; showing plain text\n", why_not.c_str());
    }
    if (!backend) backend = std::make_unique<nimbo::StreamBackend>(STDIN_FILENO, stdout, on_terminal);
    nimbo::Console::get().install(std::move(backend));
    int status = nimbo::run_program();
    nimbo::Console::get().backend().restore();
    return status;
}
