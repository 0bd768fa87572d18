/*
 * Decides how charts are drawn and reads the terminal replies that bear on it. The override comes
 * first, then the multiplexer, and the terminal's answer counts only when neither has settled it.
 */
#include "platform/terminal/pixel_detect.hpp"

#include <algorithm>

namespace nimbo {

bool is_device_attributes(const TerminalAnswer& r) { return r.final == 'c' && r.marker == '?' && r.intermediates.empty(); }

std::optional<PixelSize> text_area_pixels(const TerminalAnswer& r) {
    if (r.final != 't' || r.marker != 0 || !r.intermediates.empty() || r.params.size() != 3 || r.params[0] != 4 ||
        r.params[1] <= 0 || r.params[2] <= 0)
        return std::nullopt;
    return PixelSize{r.params[2], r.params[1]};
}

// Must stay true only where choose_chart_display ignores its answer; an unrecognised override
// settles nothing.
bool chart_display_settled(std::string_view override, bool multiplexer) {
    return override == "cells" || override == "pixels" || multiplexer;
}

ChartDisplay choose_chart_display(std::string_view override, bool multiplexer, const std::optional<TerminalAnswer>& answer) {
    if (override == "cells") return ChartDisplay::Cells;
    if (override == "pixels") return ChartDisplay::Pixels;
    if (multiplexer || !answer || !is_device_attributes(*answer) || answer->params.size() < 2) return ChartDisplay::Cells;
    const auto& p = answer->params;
    // The search skips the first parameter, so 64;4 gives Pixels but 4;6 gives Cells; the size
    // check above keeps begin() + 1 valid.
    return std::find(p.begin() + 1, p.end(), 4) != p.end() ? ChartDisplay::Pixels : ChartDisplay::Cells;
}

bool in_multiplexer(const char* tmux, const char* sty, const char* term) {
    auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    std::string_view t = term ? term : "";
    return set(tmux) || set(sty) || t.starts_with("screen") || t.starts_with("tmux");
}

}  // namespace nimbo
