// The bytes that redefine a terminal's palette: one entry's sequence in the form its description
// gives, read once from the description and then filled in by the program (no formatting through
// the terminal library per entry), all 256 entries in one sequence where the terminal takes
// several entries in one.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <string>

#include "platform/core/backend.hpp"

namespace nimbo {

class PaletteSequence {
public:
    PaletteSequence() = default;
    // The form of a description's colour-setting sequence (initc: entry, then red, green and blue
    // in 0..1000), read from its expansions; expand(n, r, g, b) expands it. Not usable() where the
    // sequence is not an entry number in decimal followed by three 2-digit hexadecimal components.
    template <class Expand>
    static PaletteSequence from_description(Expand expand);
    // The palette-setting sequence terminals take without a description of it (OSC 4 ... ST).
    static PaletteSequence standard();

    bool usable() const { return usable_; }
    // Whether every entry goes in one sequence: where its form is OSC 4's and the terminal takes
    // several entries in one.
    void set_several(bool several) { several_ = several && prefix_ == "\033]4;"; }
    bool several() const { return several_; }

    // The bytes that give palette entry i the colour palette[i], for every i, appended to out.
    void append(std::string& out, const PaletteRgb& palette) const;

    // 0..255 as 0..1000, rounded up so that scaling it back gives the same value.
    static int to_permille(unsigned v) { return static_cast<int>((v * 1000 + 254) / 255); }

private:
    static PaletteSequence from_probes(const std::string& a, const std::string& b, const std::string& c);
    void append_spec(std::string& out, std::size_t i, std::uint32_t rgb) const;  // N between R sep1 G sep2 B
    void append_entry(std::string& out, std::size_t i, std::uint32_t rgb) const;

    bool usable_ = false, several_ = false, upper_ = false;
    // prefix N between R sep1 G sep2 B suffix
    std::string prefix_, between_, sep1_, sep2_, suffix_;
};

template <class Expand>
PaletteSequence PaletteSequence::from_description(Expand expand) {
    auto probe = [&](int n, unsigned rgb) {
        return expand(n, to_permille(rgb >> 16 & 0xFF), to_permille(rgb >> 8 & 0xFF), to_permille(rgb & 0xFF));
    };
    return from_probes(probe(123, 0xABCDEF), probe(7, 0x01F20A), probe(255, 0x00FF80));
}

}  // namespace nimbo
