#include "platform/terminal/terminal_signals.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/core/write_all.hpp"

namespace nimbo::terminal_signals {
namespace {

// Every signal whose default action ends the process (SIGXFSZ is ignored by the program, so
// that writing past the file-size limit fails instead), and the real-time signals.
constexpr int kFatal[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                          SIGILL,  SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU,
                          SIGVTALRM, SIGPROF, SIGIO, SIGPWR,    SIGSTKFLT};
constexpr int kMaxSignal = 65;

template <class F>
void for_each_fatal(F f) {
    for (int sig : kFatal) f(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) f(sig);
}

struct Bytes {
    char data[1024];
    std::size_t size = 0;
    void set(std::string_view b) {
        size = std::min(b.size(), sizeof data);
        std::memcpy(data, b.data(), size);
    }
};

int g_fd = -1;
bool g_have_modes = false;
termios g_modes{};
Bytes g_leave, g_palette_reset;
volatile sig_atomic_t g_palette_changed = 0;
volatile sig_atomic_t g_left = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
int g_pipe[2] = {-1, -1};
bool g_installed[kMaxSignal] = {};
struct sigaction g_previous[kMaxSignal];

void write_all(int fd, const char* p, std::size_t n) { nimbo::write_all(::write, fd, p, n); }

// Writes what the terminal takes within a moment. A signal that ends the program must not wait on
// a terminal whose output is stopped or whose reader has gone away.
void write_briefly(int fd, const char* p, std::size_t n) {
    int flags = fcntl(fd, F_GETFL);
    bool made_nonblocking = flags >= 0 && !(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
    for (int waits = 0; n > 0;) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN && waits++ < 10) {
            struct pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 20);
        } else {
            break;
        }
    }
    if (made_nonblocking) fcntl(fd, F_SETFL, flags);
}

// Leave bytes, palette reset if needed, the saved modes. From a signal handler nothing waits on
// the terminal.
void give_back(bool from_signal) {
    if (g_left || g_fd < 0) return;
    g_left = 1;
    void (*put)(int, const char*, std::size_t) = from_signal ? write_briefly : write_all;
    if (g_palette_changed) put(g_fd, g_palette_reset.data, g_palette_reset.size);
    put(g_fd, g_leave.data, g_leave.size);
    if (g_have_modes) tcsetattr(g_fd, from_signal ? TCSANOW : TCSADRAIN, &g_modes);
}

void wake() {
    if (g_pipe[1] >= 0) {
        char c = 0;
        ssize_t ignored = ::write(g_pipe[1], &c, 1);  // a full pipe already wakes the reader
        (void)ignored;
    }
}

void block_all(sigset_t& old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
}

// Raise sig again with the disposition it had before ours, so the process ends (or stops) as the
// signal says; the handler's own mask would hold it back otherwise.
void raise_as_before(int sig, const struct sigaction& before) {
    sigaction(sig, &before, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void install_one(int sig, void (*handler)(int));

void on_fatal(int sig) {
    int saved = errno;
    give_back(true);
    raise_as_before(sig, g_previous[sig]);
    // The earlier handler returned: carry on with ours in place.
    install_one(sig, on_fatal);
    errno = saved;
}

void on_stop(int sig) {
    int saved = errno;
    give_back(true);
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    raise_as_before(sig, dfl);  // stops here until continued
    install_one(sig, on_stop);
    errno = saved;
}

void on_continue(int) {
    int saved = errno;
    g_continued = 1;
    wake();
    errno = saved;
}

void on_resize(int) {
    int saved = errno;
    g_resized = 1;
    wake();
    errno = saved;
}

void install_one(int sig, void (*handler)(int)) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    struct sigaction old{};
    sigaction(sig, &sa, &old);
    if (!g_installed[sig]) {
        g_previous[sig] = old;
        g_installed[sig] = true;
    }
}

}  // namespace

void install(int tty_fd) {
    g_fd = tty_fd;
    g_have_modes = tcgetattr(tty_fd, &g_modes) == 0;
    g_left = 0;
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    for_each_fatal([](int sig) {
        struct sigaction cur{};
        sigaction(sig, nullptr, &cur);
        if (cur.sa_handler == SIG_IGN) return;  // nohup and the like: leave it ignored
        install_one(sig, on_fatal);
    });
    struct sigaction cur{};
    sigaction(SIGTSTP, nullptr, &cur);
    if (cur.sa_handler != SIG_IGN) install_one(SIGTSTP, on_stop);
    install_one(SIGCONT, on_continue);
    install_one(SIGWINCH, on_resize);
}

void uninstall() {
    for (int sig = 1; sig < kMaxSignal; ++sig)
        if (g_installed[sig]) {
            sigaction(sig, &g_previous[sig], nullptr);
            g_installed[sig] = false;
        }
}

void set_leave_bytes(std::string_view bytes) {
    sigset_t old;
    block_all(old);
    g_leave.set(bytes);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void set_palette_reset_bytes(std::string_view bytes) {
    sigset_t old;
    block_all(old);
    g_palette_reset.set(bytes);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void set_palette_changed(bool changed) { g_palette_changed = changed ? 1 : 0; }

void leave() { give_back(false); }

void leave_quietly() {
    g_left = 1;
    if (g_fd >= 0 && g_have_modes) tcsetattr(g_fd, TCSADRAIN, &g_modes);
}

void entered() { g_left = 0; }
bool is_left() { return g_left != 0; }

int wake_fd() { return g_pipe[0]; }

bool take_resized() {
    bool r = g_resized != 0;
    g_resized = 0;
    return r;
}

bool take_continued() {
    bool r = g_continued != 0;
    g_continued = 0;
    return r;
}

}  // namespace nimbo::terminal_signals
