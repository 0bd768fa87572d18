// Whether charts are drawn in pixels or in character cells, from what the terminal answers at
// start-up and from the environment, and the terminal's answers that tell it.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <optional>
#include <string_view>

#include "platform/terminal/key_decoder.hpp"

namespace nimbo {

// The primary device attributes request, and whether a reply is its answer (ESC [ ? a ; b ... c).
inline constexpr std::string_view kDeviceAttributesRequest = "\033[c";
bool is_device_attributes(const TerminalAnswer& r);

// The text area's size in pixels: its request, and its report ESC [ 4 ; height ; width t
// (nothing when the reply is not one or a size is 0).
inline constexpr std::string_view kTextAreaPixelsRequest = "\033[14t";
struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};
std::optional<PixelSize> text_area_pixels(const TerminalAnswer& r);

enum class ChartDisplay { Cells, Pixels };

// The environment variable that overrides what the terminal says: "cells" or "pixels".
inline constexpr const char* kChartDisplayVariable = "NIMBOLARIUM_CHARTS";

// override: the variable's value (empty when unset); multiplexer: running inside tmux or screen;
// answer: the device attributes answer, nothing when none came in time. Pixels only where the
// answer lists sixel graphics (attribute 4; the first number is the terminal's class) outside a
// multiplexer, or when the override says so.
ChartDisplay choose_chart_display(std::string_view override, bool multiplexer, const std::optional<TerminalAnswer>& answer);
// Whether the choice is made without asking the terminal.
bool chart_display_settled(std::string_view override, bool multiplexer);

// Inside tmux or screen, from the environment's TMUX, STY and TERM.
bool in_multiplexer(const char* tmux, const char* sty, const char* term);

}  // namespace nimbo
