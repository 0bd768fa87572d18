// The chart menu on the terminal with a sample month in memory, for measuring what drawing a
// chart writes to the terminal (tests/bench/chart_bytes.sh).
#include <cmath>
#include <memory>

#include "charts/charts.hpp"
#include "platform/console.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "weatherlog/weather.hpp"

int main() {
    using namespace nimbo;
    auto backend = TerminalBackend::open();
    if (!backend) return 2;
    Console::get().install(std::move(backend));
    reset_month();
    // A winter month: highs around freezing and lows well below, some rain and snow.
    for (int k = 0; k < 31; ++k) {
        double wave = std::sin(k * 0.4);
        cat[k].high = static_cast<std::int16_t>(35 + 12 * wave);
        cat[k].low = static_cast<std::int16_t>(10 + 14 * wave - k % 4);
        cat[k].humidity = static_cast<std::int16_t>(60 + (k * 37) % 40);
        cat[k].rain = static_cast<float>((k * 13) % 7) * 0.15f;
        cat[k].snow = static_cast<float>((k * 5) % 9) * 0.4f;
    }
    top = 31;
    int status = 0;
    try {
        chart();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    Console::get().backend().restore();
    return status;
}
