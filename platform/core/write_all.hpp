// Writing a whole buffer to a file descriptor, however many calls it takes.
#pragma once
#include <cerrno>
#include <cstddef>

namespace nimbo {

// Writes all `size` bytes with `write` (::write, or a stand-in with its signature), calling again
// after a partial or interrupted write; false when a call fails or writes nothing. Safe in a
// signal handler when `write` is.
template <class Write>
bool write_all(Write write, int fd, const void* data, std::size_t size) {
    auto p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        auto n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace nimbo
