// The chart menu on the terminal with a sample month in memory, for measuring what drawing a
// chart writes to the terminal (bench/chart_bytes.sh).
#include <memory>

#include "charts/charts.hpp"
#include "platform/console.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "bench/sample_month.hpp"

int main() {
    using namespace nimbo;
    auto backend = TerminalBackend::open();
    if (!backend) return 2;
    Console::get().install(std::move(backend));
    fill_sample_month();
    int status = 0;
    try {
        chart();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    Console::get().backend().restore();
    return status;
}
