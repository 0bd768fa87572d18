// nimbolarium: a weather station program for the amateur observer.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/console.hpp"
#include "platform/terminal/stream_backend.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "shell/command_line.hpp"
#include "shell/shell.hpp"

namespace {

// Colours are drawn unless the user asked for none (NO_COLOR set and not empty): then the screen
// is drawn as on a terminal whose description has none.
bool colors_wanted() {
    const char* no = std::getenv("NO_COLOR");
    return no == nullptr || *no == '\0';
}

// Draws what a command asks on the terminal, which is given back before any message.
int draw_on_terminal(const std::function<int(std::string&)>& draw) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "nimbolarium: a chart needs a terminal on standard input and output\n");
        return 1;
    }
    std::string why;
    std::unique_ptr<nimbo::Backend> backend = nimbo::TerminalBackend::open(&why, colors_wanted());
    if (!backend) {
        std::fprintf(stderr, "nimbolarium: %s; cannot draw a chart\n", why.c_str());
        return 1;
    }
    nimbo::Console::get().install(std::move(backend));
    std::string message;
    int status = draw(message);
    nimbo::Console::get().backend().restore();
    if (!message.empty()) std::fprintf(stderr, "nimbolarium: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    nimbo::Invocation how = nimbo::run_command_line(argc, argv, std::cin, std::cout, std::cerr);
    if (how.draw) return draw_on_terminal(how.draw);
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
        backend = nimbo::TerminalBackend::open(&why_not, colors_wanted());
        if (!backend) std::fprintf(stderr, "nimbolarium: %s; showing plain text\n", why_not.c_str());
    }
    if (!backend) backend = std::make_unique<nimbo::StreamBackend>(STDIN_FILENO, stdout, on_terminal);
    nimbo::Console::get().install(std::move(backend));
    int status = nimbo::run_program();
    nimbo::Console::get().backend().restore();
    return status;
}
