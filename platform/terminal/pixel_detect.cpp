#include "platform/terminal/pixel_detect.hpp"

#include <algorithm>
#include <charconv>

namespace nimbo {

namespace {
// The numbers of "a;b;...", each at most 5 digits; nothing when anything else is there.
std::optional<std::vector<int>> parameters(std::string_view body) {
    std::vector<int> out;
    for (;;) {
        auto semi = body.find(';');
        std::string_view field = body.substr(0, semi);
        int v = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (field.empty() || field.size() > 5 || ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
        out.push_back(v);
        if (semi == std::string_view::npos) return out;
        body.remove_prefix(semi + 1);
    }
}

// The parameters between intro and final of a control sequence, nothing when it is not one.
std::optional<std::vector<int>> sequence(std::string_view s, std::string_view intro, char final) {
    if (!s.starts_with(intro) || s.size() < intro.size() + 2 || s.back() != final) return std::nullopt;
    return parameters(s.substr(intro.size(), s.size() - intro.size() - 1));
}
}  // namespace

std::optional<std::vector<int>> device_attributes(std::string_view answer) { return sequence(answer, "\033[?", 'c'); }

std::optional<PixelSize> text_area_pixels(std::string_view answer) {
    auto p = sequence(answer, "\033[", 't');
    if (!p || p->size() != 3 || (*p)[0] != 4 || (*p)[1] <= 0 || (*p)[2] <= 0) return std::nullopt;
    return PixelSize{(*p)[2], (*p)[1]};
}

ChartDisplay choose_chart_display(std::string_view override, bool multiplexer, std::optional<std::string_view> answer) {
    if (override == "cells") return ChartDisplay::Cells;
    if (override == "pixels") return ChartDisplay::Pixels;
    if (multiplexer || !answer) return ChartDisplay::Cells;
    auto attrs = device_attributes(*answer);
    // The first number is the terminal's class, the rest what it offers.
    if (!attrs || attrs->size() < 2 || std::find(attrs->begin() + 1, attrs->end(), 4) == attrs->end())
        return ChartDisplay::Cells;
    return ChartDisplay::Pixels;
}

bool in_multiplexer(const char* tmux, const char* sty, const char* term) {
    auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    std::string_view t = term ? term : "";
    return set(tmux) || set(sty) || t.starts_with("screen") || t.starts_with("tmux");
}

}  // namespace nimbo
