// Drawing the highs chart of a sample month on the terminal, for measuring what one chart costs
// (bench/chart_xterm.sh): the bytes written and the time until the terminal has taken
// them in, which its answer to a request sent after them tells. Writes "bytes milliseconds" per
// drawing to the file named by the first argument, then a line "picture WIDTH HEIGHT DIGITS": the
// picture's size and how many pixel rows the font's figures take (0 0 0 in cells); with a second
// argument, the month's highs to that file, a line "day high" each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "charts/charts.hpp"
#include "platform/chart/chart.hpp"
#include "platform/console.hpp"
#include "platform/terminal/terminal_backend.hpp"
#include "bench/sample_month.hpp"

namespace {
// Bytes this process has written so far.
long long written() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace nimbo;
    if (argc < 2) return 2;
    auto backend = TerminalBackend::open();
    if (!backend) return 2;
    TerminalBackend* terminal = backend.get();
    Console& con = Console::get();
    con.install(std::move(backend));
    fill_sample_month();
    float value[31];
    const char* category[31];
    static std::string names[31];
    for (int k = 0; k < 31; ++k) {
        value[k] = static_cast<float>(cat[k].high);
        category[k] = (names[k] = std::to_string(k + 1)).c_str();
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 2;
    auto caught_up = [&] { return terminal->query("\033[c", 'c', 10000).has_value(); };
    for (int round = 0; round < 5; ++round) {
        _setvideomode(kVga16);
        con.present();
        if (!caught_up()) return 3;
        long long before = written();
        auto start = std::chrono::steady_clock::now();
        chartenv env;
        _pg_initchart();
        month_chart_env(env, "Monthly High Temp", "High Temp");
        if (_pg_chart(&env, category, value, 31) != 0) return 4;
        con.present();
        long long bytes = written() - before;  // before the request that follows
        if (!caught_up()) return 3;
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(out, "%lld %.1f\n", bytes, ms);
        _setvideomode(kStartupMode);
        con.present();
    }
    auto px = terminal->pixels();
    int digits = 0;
    if (px.font) {
        int top = px.font->height(), bottom = -1;
        for (char c = '0'; c <= '9'; ++c)
            for (int y = 0; y < px.font->height(); ++y)
                for (int x = 0; x < px.font->width(); ++x)
                    if (px.font->pixel(c, x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        digits = bottom - top + 1;
    }
    std::fprintf(out, "picture %d %d %d\n", px.font ? px.width : 0, px.font ? px.height : 0, digits);
    std::fclose(out);
    if (argc > 2) {
        if (std::FILE* highs = std::fopen(argv[2], "w")) {
            for (int k = 0; k < 31; ++k) std::fprintf(highs, "%d %g\n", k + 1, static_cast<double>(value[k]));
            std::fclose(highs);
        }
    }
    con.backend().restore();
    return 0;
}
