// Whole runs of the program from arbitrary bytes, fed as keys and typed lines: every run ends at
// the end of its input, with no fault, no hang and no write past a field.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "fuzz/fuzz_support.hpp"
#include "platform/console.hpp"
#include "platform/core/keys.hpp"
#include "shell/shell.hpp"

using namespace nimbo;

namespace {

// Bytes from 0xF0 up stand for keys that type no character.
Key key_for(std::uint8_t b) {
    switch (b) {
    case 0xF0: return function_key(1);
    case 0xF1: return function_key(1, kLeftShift);
    case 0xF2: return cursor_key(scan::Up);
    case 0xF3: return cursor_key(scan::Home);
    case 0xF4: return cursor_key(scan::Left, kCtrl);
    case 0xF5: return *alt_key_for_byte('a');
    case 0xF6: return cursor_key(scan::Del);
    case 0xF7: return function_key(12, kAlt);
    // No path leaves the scratch folder: a typed '/' becomes '_'.
    case '/': return key_for_byte('_');
    default: return key_for_byte(b);
    }
}

// Month files the runs save and load stay in a scratch folder of their own.
void enter_scratch_dir() {
    static bool done = false;
    if (done) return;
    char dir[] = "/tmp/nimbo-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    std::filesystem::path deep = std::filesystem::path(dir) / "a/b/c/d/e/f";
    std::filesystem::create_directories(deep);
    if (chdir(deep.c_str()) != 0) std::abort();
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_dir();
    MemoryBackend::Options options;
    if (size > 0) {
        // The first byte picks the display: size, colours, palette.
        std::uint8_t d = data[0];
        options.cols = (d & 1) ? 132 : 80;
        options.rows = (d & 2) ? 50 : 25;
        options.colors = (d & 4) ? 0 : (d & 8) ? 16 : 256;
        options.palette = (d & 16) == 0;
        options.utf8 = (d & 32) == 0;
        ++data;
        --size;
    }
    MemoryBackend& backend = fuzz::fresh_console(options);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            backend.resize_to(80 + data[i + 1] % 100, 24 + data[i + 1] % 40);
            ++i;
        } else {
            backend.press(key_for(data[i]));
        }
    }
    int status = run_program();
    fuzz::check(status == 0 || status == 1, "the program ended with an unexpected status", {});
    return 0;
}
