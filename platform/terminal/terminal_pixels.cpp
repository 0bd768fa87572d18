// Charts in pixels on a terminal that shows sixel graphics: asking at start-up, without waiting,
// whether it does; measuring the window in pixels when a chart wants it; a picture in one write
// after the screen's cells; and taking it off by clearing the terminal before the cells come back.
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/terminal/console_font.hpp"
#include "platform/terminal/sixel_image.hpp"
#include "platform/terminal/terminal_backend.hpp"

namespace nimbo {

namespace {
// How long a terminal has to answer the start-up request before it counts as one without pixels.
constexpr int kAnswerWaitMs = 1000;
// The text area in pixels where the pixels of a chart are forced and the terminal tells no size.
constexpr int kAssumedCellW = 8, kAssumedCellH = 16;
// Sixel display mode: the picture at the top-left corner, and nothing scrolls.
constexpr std::string_view kSixelDisplayOn = "\033[?80h", kSixelDisplayOff = "\033[?80l";
// How long the text-area report and the graphics limits may take.
constexpr int kReportWaitMs = 300;
// The largest picture the terminal takes now: ESC [ ? 2 ; 1 ; 0 S, answered ESC [ ? 2 ; 0 ; width ; height S.
constexpr std::string_view kGraphicsLimitRequest = "\033[?2;1;0S";

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

void TerminalBackend::ask_for_pixels() {
    chart_override_ = environment(kChartDisplayVariable);
    multiplexer_ = in_multiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM"));
    if (chart_display_settled(chart_override_, multiplexer_)) {
        chart_display_ = choose_chart_display(chart_override_, multiplexer_, std::nullopt);
        return;
    }
    // Echo is off by now, so the answer never shows; the key decoder keeps it out of the keys.
    attributes_deadline_ = now_ms() + kAnswerWaitMs;
    emit(kDeviceAttributesRequest);
}

void TerminalBackend::take_pixel_answer(bool wait) {
    if (chart_display_) return;
    for (;;) {
        while (auto r = decoder_.next_answer())
            if (is_device_attributes(*r)) {
                chart_display_ = choose_chart_display(chart_override_, multiplexer_, r);
                return;
            }
        auto left = attributes_deadline_ - now_ms();
        if (left <= 0 || closed_ || restored_) {
            chart_display_ = ChartDisplay::Cells;
            return;
        }
        if (!wait) return;
        read_input(static_cast<int>(left));
    }
}

std::optional<PixelSize> TerminalBackend::window_pixels() {
    if (window_pixels_) return *window_pixels_;
    struct winsize ws{};
    std::optional<PixelSize> size;
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0)
        size = PixelSize{ws.ws_xpixel, ws.ws_ypixel};
    else if (auto r = query(kTextAreaPixelsRequest, 't', kReportWaitMs))
        size = text_area_pixels(*r);
    if (!size && chart_override_ == "pixels") size = PixelSize{cols_ * kAssumedCellW, rows_ * kAssumedCellH};
    // The terminal's own character cell, from the whole window, before any limit cuts the picture.
    cell_height_ = size && rows_ > 0 ? size->height / rows_ : 0;
    if (size) {
        // The limit follows the window: asked again after each resize, unless it went unanswered.
        if (!graphics_limit_ || graphics_limit_->width > 0) {
            auto r = query(kGraphicsLimitRequest, 'S', kReportWaitMs);
            graphics_limit_ = r && r->marker == '?' && r->params.size() == 4 && r->params[0] == 2 && r->params[1] == 0
                                  ? PixelSize{r->params[2], r->params[3]}
                                  : PixelSize{};
        }
        if (graphics_limit_->width > 0) size->width = std::min(size->width, graphics_limit_->width);
        if (graphics_limit_->height > 0) size->height = std::min(size->height, graphics_limit_->height);
        // xterm leaves out the band of six rows that reaches the window's last rows, and the one
        // before it where there is no room for another after it: the picture keeps clear of them.
        size->height = std::min(size->height, 6 * ((size->height - 1) / 6) - 6);
        if (size->width <= 0 || size->height <= 0) size.reset();
    }
    window_pixels_ = size;
    return size;
}

Backend::Pixels TerminalBackend::pixels() {
    if (restored_ || closed_) return {};
    take_pixel_answer(true);
    if (chart_display_ != ChartDisplay::Pixels) return {};
    auto size = window_pixels();
    if (!size || cols_ <= 0 || rows_ <= 0) return {};
    // The chart is planned in the picture's pixels, its text in a font of its own size.
    int text_h = chart_text_height(cell_height_, size->height);
    if (text_h != font_text_h_) {  // a height with no font is not looked up again
        font_ = console_font_at_least(text_h);
        font_text_h_ = text_h;
    }
    if (!font_) return {};
    return {size->width, size->height, &*font_};
}

bool TerminalBackend::show_picture(const Picture& picture) {
    if (restored_) return false;
    std::string sixel = encode_sixel(picture, pc_palette_rgb());
    if (sixel.empty()) return false;
    picture_ = std::string(kSixelDisplayOn) + sixel + std::string(kSixelDisplayOff);
    return true;
}

void TerminalBackend::drop_picture() {
    picture_.clear();
    if (!picture_shown_) return;
    picture_shown_ = false;
    redraw_ = true;  // the terminal is cleared, which takes the picture with it, and drawn anew
}

}  // namespace nimbo
