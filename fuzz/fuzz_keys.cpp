// The key decoder on any bytes: a 0xFF byte stands for the wait running out (the decoder's
// clock moves on by what it waits), and the first byte says whether a cursor report is awaited.
// Every byte ends up as keys, answers or swallowed, the waits running out leave nothing held,
// and a typed letter after them is that letter.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "platform/terminal/key_decoder.hpp"

using namespace nimbo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::int64_t now = 0;
    KeyDecoder d(data[0] & 1, [&now] { return now; });
    auto wait_runs_out = [&] {
        now += d.wait_ms();
        d.timeout();
    };
    d.bind("\033OP", function_key(1));
    d.bind("\033[[A", function_key(1));
    if (data[0] & 2) d.await_cursor_report();
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF) wait_runs_out();
        else d.feed(data[i]);
    }
    wait_runs_out();
    if (d.in_string()) wait_runs_out();  // what the escape's wait left held began a string
    fuzz::check(!d.waiting(), "something held after the wait ran out in %s", input);
    while (d.next_key()) {
    }
    while (d.next_answer()) {
    }
    d.feed('q');
    auto k = d.next_key();
    fuzz::check(k && *k == key_for_byte('q') && !d.next_key(), "a letter after %s is not that letter", input);
    return 0;
}
