// The 320 x 200 picture of the 256-colour graphics mode.
#pragma once
#include <cstdint>

#include "platform/core/picture.hpp"

namespace nimbo {

class Framebuffer : public Picture {
public:
    static constexpr int kWidth = 320, kHeight = 200;

    Framebuffer() : Picture(kWidth, kHeight) {}
    void clear(std::uint8_t color = 0) { fill(0, 0, kWidth, kHeight, color); }
};

}  // namespace nimbo
