// Whether charts are drawn in pixels or in character cells, from what the terminal answers at
// start-up and from the environment, and the terminal's answers that tell it.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace nimbo {

// The attributes of a primary device attributes answer, ESC [ ? a ; b ; ... c; nothing when the
// bytes are not one.
std::optional<std::vector<int>> device_attributes(std::string_view answer);
// The text area's size in pixels from its report, ESC [ 4 ; height ; width t; nothing when the
// bytes are not one or a size is 0.
struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};
std::optional<PixelSize> text_area_pixels(std::string_view answer);

enum class ChartDisplay { Cells, Pixels };

// The environment variable that overrides what the terminal says: "cells" or "pixels".
inline constexpr const char* kChartDisplayVariable = "NIMBOLARIUM_CHARTS";

// override: the variable's value (empty when unset); multiplexer: running inside tmux or screen;
// answer: the device attributes answer, nothing when none came in time. Pixels only where the
// answer lists sixel graphics (attribute 4) outside a multiplexer, or when the override says so.
ChartDisplay choose_chart_display(std::string_view override, bool multiplexer, std::optional<std::string_view> answer);

// Inside tmux or screen, from the environment's TMUX, STY and TERM.
bool in_multiplexer(const char* tmux, const char* sty, const char* term);

}  // namespace nimbo
