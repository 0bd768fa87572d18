/*
 * Puts the program on an in-memory backend that also records a transcript. A Session installs that
 * backend in the shared Console and resets the month; keys must be queued before run, which turns
 * ProgramExit into a status.
 */
#include "tests/support/harness.hpp"

#include "shell/shell.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {

namespace {
// Keeps a plain transcript beside the in-memory screen.
class RecordingBackend : public MemoryBackend {
public:
    RecordingBackend(MemoryBackend::Options o, std::string& out) : MemoryBackend(o), out_(out) {}
    void text_written(std::string_view bytes) override { out_.append(bytes); }
    void screen_cleared() override { out_ += '\f'; }

private:
    // Refers to the Session's transcript_, so that Session must outlive the writes.
    std::string& out_;
};
}  // namespace

Session::Session(MemoryBackend::Options options) {
    auto backend = std::make_unique<RecordingBackend>(options, transcript_);
    // Taken before the move hands ownership to Console; type and press use this plain pointer.
    backend_ = backend.get();
    Console::get().install(std::move(backend));
    reset_month();
}

Session& Session::type(std::string_view keys) {
    backend_->type(keys);
    return *this;
}

Session& Session::press(Key key) {
    backend_->press(key);
    return *this;
}

int Session::run(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramExit& e) {
        return e.status;
    }
    return -1;
}

int Session::run_program() { return run(program_main); }

}  // namespace nimbo::test
