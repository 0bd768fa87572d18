// nimbolarium: a weather station program for the amateur observer.
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "platform/console.hpp"
#include "platform/stream_backend.hpp"
#include "shell/shell.hpp"

int main() {
    nimbo::Console::get().install(std::make_unique<nimbo::StreamBackend>(STDIN_FILENO, stdout));
    int status = nimbo::run_program();
    nimbo::Console::get().backend().restore();
    return status;
}
