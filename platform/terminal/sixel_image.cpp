/*
 * Encodes a palette-indexed picture with libsixel, which hands its output piece by piece to a
 * callback that collects it in one string. The input is checked before any library object is made,
 * and each failure returns an empty string, not partial output.
 */
#include "platform/terminal/sixel_image.hpp"

#include <sixel.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace nimbo {

namespace {
int append(char* data, int size, void* out) {
    static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
    return size;
}
struct Unref {
    void operator()(sixel_output_t* o) const { sixel_output_unref(o); }
    void operator()(sixel_dither_t* d) const { sixel_dither_unref(d); }
};
}  // namespace

std::string encode_sixel(const Picture& picture, std::span<const std::uint32_t> palette) {
    // The library puts a picture of fewer than six rows one band too low.
    if (picture.width() <= 0 || picture.height() < 6 || palette.empty() || palette.size() > 256) return {};
    const auto& px = picture.pixels();
    // An index at or past the palette's size would have no colour among those given to the dither
    // below.
    if (std::any_of(px.begin(), px.end(), [&](std::uint8_t p) { return p >= palette.size(); })) return {};
    std::string out;
    sixel_output_t* o = nullptr;
    sixel_dither_t* d = nullptr;
    if (SIXEL_FAILED(sixel_output_new(&o, append, &out, nullptr))) return {};
    // Owning the raw pointer from here on releases it on the early returns that follow.
    std::unique_ptr<sixel_output_t, Unref> output(o);
    sixel_output_set_encode_policy(o, SIXEL_ENCODEPOLICY_SIZE);
    if (SIXEL_FAILED(sixel_dither_new(&d, static_cast<int>(palette.size()), nullptr))) return {};
    std::unique_ptr<sixel_dither_t, Unref> dither(d);
    std::vector<unsigned char> rgb;
    for (std::uint32_t c : palette) {
        // Each cast keeps the low 8 bits, so 0x123456 is stored as 0x12, 0x34, 0x56.
        rgb.push_back(static_cast<unsigned char>(c >> 16));
        rgb.push_back(static_cast<unsigned char>(c >> 8));
        rgb.push_back(static_cast<unsigned char>(c));
    }
    sixel_dither_set_palette(d, rgb.data());
    sixel_dither_set_pixelformat(d, SIXEL_PIXELFORMAT_PAL8);
    // The encoder takes a non-const pointer, so it works on a copy and the picture stays
    // unchanged.
    std::vector<unsigned char> pixels(px.begin(), px.end());
    if (SIXEL_FAILED(sixel_encode(pixels.data(), picture.width(), picture.height(), 8, d, o))) return {};
    return out;
}

}  // namespace nimbo
