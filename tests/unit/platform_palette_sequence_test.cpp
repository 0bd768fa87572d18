// Palette loads formatted by the program in the form a description gives: every entry as the
// terminal library would expand the description's sequence, or all of them in one OSC 4 sequence;
// a form the program cannot fill is refused, so the library formats it instead.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/palette_sequence.hpp"
#include "platform/terminal/terminal_description.hpp"

namespace nimbo {
namespace {

PaletteRgb sample_palette() {
    PaletteRgb p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>((i * 0x010305u) ^ (i << 20)) & 0xFFFFFFu;
    return p;
}

struct Form {
    const char* what;
    std::string initc;
    bool usable;
};

TEST(PaletteSequence, FillsTheDescriptionsFormAsTheLibraryWould) {
    const Form forms[] = {
        {"xterm's, upper-case hexadecimal, ended by ESC \\",
         "\033]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%2.2X/%p3%{255}%*%{1000}%/%2.2X/%p4%{255}%*%{1000}%/%2.2X\033\\", true},
        {"lower-case, ended by BEL", "\033]4;%p1%d;rgb:%p2%{255}%*%{1000}%/%02x/%p3%{255}%*%{1000}%/%02x/%p4%{255}%*%{1000}%/%02x\007",
         true},
        {"the entry in hexadecimal (the Linux console's)", "\033]P%p1%x%p2%{255}%*%{1000}%/%02x%p3%{255}%*%{1000}%/%02x%p4%{255}%*%{1000}%/%02x",
         false},
        {"components in 0..1000", "\033]4;%p1%d;rgb:%p2%d/%p3%d/%p4%d\033\\", false},
    };
    PaletteRgb palette = sample_palette();
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        auto expand = [&](int n, int r, int g, int b) { return with_parameters(f.initc, n, r, g, b); };
        PaletteSequence seq = PaletteSequence::from_description(expand);
        ASSERT_EQ(seq.usable(), f.usable);
        if (!f.usable) continue;
        std::string want;
        for (std::size_t i = 0; i < palette.size(); ++i)
            want += expand(static_cast<int>(i), PaletteSequence::to_permille(palette[i] >> 16 & 0xFF),
                           PaletteSequence::to_permille(palette[i] >> 8 & 0xFF), PaletteSequence::to_permille(palette[i] & 0xFF));
        std::string got;
        seq.append(got, palette);
        EXPECT_EQ(got, want);
    }
}

TEST(PaletteSequence, PutsEveryEntryInOneSequenceWhereTheTerminalTakesSeveral) {
    PaletteSequence seq = PaletteSequence::standard();
    seq.set_several(true);
    ASSERT_TRUE(seq.several());
    PaletteRgb palette{};
    palette[0] = 0x0A0B0C;
    palette[1] = 0xFF0080;
    palette[255] = 0x123456;
    std::string got;
    seq.append(got, palette);
    EXPECT_EQ(got.rfind("\033]4;0;rgb:0a/0b/0c;1;rgb:ff/00/80;2;rgb:00/00/00;", 0), 0u);
    EXPECT_EQ(got.substr(got.size() - 19), ";255;rgb:12/34/56\033\\");
    EXPECT_EQ(got.find('\033', 1), got.size() - 2);  // one sequence

    // A form that is not OSC 4's keeps one sequence per entry.
    PaletteSequence other = PaletteSequence::from_description(
        [](int n, int, int, int) { return "\033]9;" + std::to_string(n) + ";rgb:AB/CD/EF\033\\"; });
    other.set_several(true);
    EXPECT_FALSE(other.several());
}

}  // namespace
}  // namespace nimbo
