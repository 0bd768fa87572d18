#include "platform/terminal/stream_backend.hpp"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "platform/console.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace nimbo {

namespace sig = terminal_signals;

StreamBackend::StreamBackend(int in_fd, std::FILE* out, bool keys_from_terminal) : in_(in_fd), out_(out) {
    if (keys_from_terminal) {
        sig::install(in_);  // remembers the modes and puts them back on a signal
        take_terminal();
    }
}

StreamBackend::~StreamBackend() { restore(); }

// Keys one at a time, without the terminal's echo; Ctrl-C and the like still signal, Ctrl-S and
// Ctrl-Q are keys.
void StreamBackend::take_terminal() {
    termios t{};
    if (tcgetattr(in_, &t) != 0) return;
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_iflag &= static_cast<tcflag_t>(~IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    terminal_ = tcsetattr(in_, TCSADRAIN, &t) == 0;
    sig::entered();
}

void StreamBackend::put(std::string_view bytes) {
    if (out_closed_) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out_);
    if (std::ferror(out_) && errno == EPIPE) out_closed_ = true;
}

void StreamBackend::flush() {
    if (!out_closed_ && std::fflush(out_) != 0 && errno == EPIPE) out_closed_ = true;
    // Nobody reads what the program shows any more: end, as a program does that dies of the
    // closed pipe, but with nothing said.
    if (out_closed_ && !restored_) throw ProgramExit{1};
}

void StreamBackend::text_written(std::string_view bytes) {
    // The line editor takes back an echoed character with backspace, blank, backspace.
    if (bytes == "\b \b") put(bytes);
    else put(visible_.feed(bytes));
    if (out_closed_) flush();
}

void StreamBackend::screen_cleared() {
    put(visible_.finish());
    put("\f");
    if (out_closed_) flush();
}

void StreamBackend::restore() {
    if (restored_) return;
    restored_ = true;
    put(visible_.finish());
    if (!out_closed_) std::fflush(out_);
    if (terminal_) {
        sig::leave_quietly();  // the modes saved at start
        sig::uninstall();
        terminal_ = false;
    }
}

bool StreamBackend::fill(int timeout_ms) {
    flush();
    if (eof_) return false;
    struct pollfd p{in_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (terminal_ && sig::take_continued() && sig::is_left()) take_terminal();  // back from a stop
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
    flush();
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t StreamBackend::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t StreamBackend::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace nimbo
