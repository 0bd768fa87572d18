/*
 * Feeds a program queued events against a simulated clock and records the pictures and palettes it
 * shows. The press and resize methods fill one queue in order, and poll hands out its front when
 * its poll count and time allow, moving the clock instead of waiting. Answers to requests wait in
 * a second queue that poll weighs against the first.
 */
#include "tests/support/memory_backend.hpp"

#include <algorithm>
#include <limits>

namespace nimbo {

void MemoryBackend::type(std::string_view bytes) {
    for (unsigned char b : bytes) press(key_for_byte(b));
}

void MemoryBackend::press(Key key) { press_later(0, key); }

void MemoryBackend::press_later(int polls, Key key) { events_.push_back({polls, 0, Event{EventKind::Key, key, 0, 0}}); }

void MemoryBackend::press_at(std::int64_t ms, Key key) { events_.push_back({0, ms, Event{EventKind::Key, key, 0, 0}}); }

void MemoryBackend::resize_to(int cols, int rows, std::int64_t at_ms) {
    events_.push_back({0, at_ms, Event{EventKind::Resize, {}, cols, rows}});
}

Event MemoryBackend::poll(int timeout_ms) {
    // Everything a test types is queued up front: an empty queue is the end of the input.
    if (events_.empty()) return Event{EventKind::Closed};
    // A negative timeout waits without limit; adding it to now_ would put the deadline in the
    // past.
    const std::int64_t until = timeout_ms < 0 ? std::numeric_limits<std::int64_t>::max() : now_ + timeout_ms;
    Queued& next = events_.front();
    // The next event comes once the program has looked for it often enough, and not before its time.
    const bool counting = next.polls_left > 0;
    const std::int64_t event_at = std::max(next.at, now_);
    // An answer due no later than the next event goes first, and such a poll does not use up one
    // of the event's polls_left.
    if (!answers_.empty() && answers_.front() <= until && (counting || answers_.front() <= event_at)) {
        now_ = std::max(now_, answers_.front());
        answers_.pop_front();
        return Event{EventKind::Answer};
    }
    if (!counting && event_at <= until) {
        now_ = event_at;
        Event e = next.event;
        events_.pop_front();
        if (e.kind == EventKind::Resize) cols_now_ = e.cols, rows_now_ = e.rows;
        return e;
    }
    // With no answers due, two polls after press_later(2, key) come back empty and the third
    // returns the key.
    if (counting) --next.polls_left;
    if (timeout_ms > 0) now_ = until;
    return Event{};
}

bool MemoryBackend::load_palette(const PaletteRgb& p) {
    if (!opt_.palette) return false;
    palettes.push_back(p);
    palette_ms.push_back(now_);
    return true;
}

bool MemoryBackend::request_answer() {
    ++requests;
    if (opt_.answer_ms >= 0) answers_.push_back(now_ + opt_.answer_ms);
    return true;
}

Backend::Pixels MemoryBackend::pixels() {
    if (opt_.cell_w <= 0 || opt_.cell_h <= 0) return {};
    return {cols_now_ * opt_.cell_w, rows_now_ * opt_.cell_h, opt_.font};
}

bool MemoryBackend::show_picture(const Picture& p) {
    if (opt_.cell_w <= 0) return false;
    pictures.push_back(p);
    picture_shown = true;
    return true;
}

void MemoryBackend::drop_picture() { picture_shown = false; }

}  // namespace nimbo
