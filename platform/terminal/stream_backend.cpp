#include "platform/terminal/stream_backend.hpp"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace nimbo {

StreamBackend::StreamBackend(int in_fd, std::FILE* out) : in_(in_fd), out_(out) {}

StreamBackend::~StreamBackend() { restore(); }

void StreamBackend::text_written(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out_); }

void StreamBackend::screen_cleared() { std::fputc('\f', out_); }

void StreamBackend::restore() { std::fflush(out_); }

bool StreamBackend::fill(int timeout_ms) {
    std::fflush(out_);
    if (eof_) return false;
    struct pollfd p{in_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r < 0 && errno == EINTR) return false;
    if (r == 0) return false;
    char buf[4096];
    ssize_t n = ::read(in_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    if (pos_ >= pending_.size()) {
        pending_.clear();
        pos_ = 0;
    }
    pending_.append(buf, static_cast<std::size_t>(n));
    return true;
}

Event StreamBackend::poll(int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        while (pos_ < pending_.size()) {
            auto b = static_cast<unsigned char>(pending_[pos_++]);
            bool after_cr = last_cr_;
            last_cr_ = b == '\r';
            if (b == '\n' && after_cr) continue;  // a CR LF line end is one Enter
            return Event{EventKind::Key, key_for_byte(b), 0, 0};
        }
        if (eof_) {
            if (timeout_ms > 0) sleep_ms(timeout_ms);
            return Event{EventKind::Closed};
        }
        int wait = -1;
        if (timeout_ms >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 && timeout_ms > 0) return Event{};
            wait = static_cast<int>(left < 0 ? 0 : left);
        }
        if (!fill(wait) && !eof_ && timeout_ms >= 0 &&
            std::chrono::steady_clock::now() >= deadline)
            return Event{};
    }
}

void StreamBackend::sleep_ms(int ms) {
    std::fflush(out_);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t StreamBackend::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t StreamBackend::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace nimbo
