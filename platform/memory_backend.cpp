/*
 * Plays back a scripted queue of key and resize events, handed out by poll() in the order they
 * were queued, with a clock that moves only by the timeouts of polls that find the front event not
 * yet due.
 */
#include "platform/memory_backend.hpp"

namespace nimbo {

void MemoryBackend::type(std::string_view bytes) {
    for (unsigned char b : bytes) press(key_for_byte(b));
}

void MemoryBackend::press(Key key) { events_.push_back({0, Event{EventKind::Key, key, 0, 0}}); }

void MemoryBackend::press_later(int polls, Key key) { events_.push_back({polls, Event{EventKind::Key, key, 0, 0}}); }

void MemoryBackend::resize_to(int cols, int rows) { events_.push_back({0, Event{EventKind::Resize, {}, cols, rows}}); }

Event MemoryBackend::poll(int timeout_ms) {
    if (!events_.empty()) {
        if (events_.front().polls_left <= 0) {
            Event e = events_.front().event;
            events_.pop_front();
            return e;
        }
        // Only the front event counts down, holding back those behind it: with polls_left 2, two
        // polls return an empty event and the third delivers.
        --events_.front().polls_left;
        if (timeout_ms > 0) now_ += timeout_ms;
        return Event{};
    }
    // Everything a test types is queued up front: an empty queue is the end of the input.
    return Event{EventKind::Closed};
}

bool MemoryBackend::load_palette(const PaletteRgb& p) {
    if (!opt_.palette) return false;
    palettes.push_back(p);
    return true;
}

}  // namespace nimbo
