/*
 * Swaps the console onto a new in-memory backend, optionally resetting the month afterwards, and
 * ends the process with a hex dump when an expectation fails.
 */
#include "fuzz/fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/console.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::fuzz {

MemoryBackend& fresh_console_keep_month(MemoryBackend::Options options) {
    auto backend = std::make_unique<MemoryBackend>(options);
    // Taken before the move hands ownership to the console; the caller only borrows it.
    MemoryBackend& ref = *backend;
    Console::get().install(std::move(backend));
    return ref;
}

MemoryBackend& fresh_console(MemoryBackend::Options options) {
    MemoryBackend& ref = fresh_console_keep_month(options);
    reset_month();
    return ref;
}

void fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "fuzz check failed: %s\ninput:", what);
    // As unsigned char, byte 0xff prints as ff, not sign-extended.
    for (unsigned char c : input) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace nimbo::fuzz
