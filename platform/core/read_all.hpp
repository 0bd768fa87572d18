// Reading a buffer's worth from a file descriptor, however many calls it takes.
#pragma once
#include <cerrno>
#include <cstddef>

namespace nimbo {

// Reads into data with `read` (::read, or a stand-in with its signature) until `size` bytes are in
// or the file ends, calling again after a short or interrupted read. The bytes read, fewer than
// size only at the end of the file; -1 when a call fails (errno says why).
template <class Read>
std::ptrdiff_t read_all(Read read, int fd, void* data, std::size_t size) {
    auto p = static_cast<unsigned char*>(data);
    std::size_t got = 0;
    while (got < size) {
        auto n = read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace nimbo
