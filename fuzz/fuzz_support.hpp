// Shared by the fuzz targets: a fresh in-memory console, and stopping on a broken expectation.
#pragma once
#include <cstdint>
#include <string_view>

#include "tests/support/memory_backend.hpp"

namespace nimbo::fuzz {

// A fresh console on the in-memory backend and a month as at program start.
MemoryBackend& fresh_console(MemoryBackend::Options options = {});
// The same, keeping the month in memory as it is.
MemoryBackend& fresh_console_keep_month(MemoryBackend::Options options = {});
// Print what went wrong and abort, so the fuzzer records the input.
[[noreturn]] void fail(const char* what, std::string_view input);
inline void check(bool ok, const char* what, std::string_view input) {
    if (!ok) fail(what, input);
}

}  // namespace nimbo::fuzz
