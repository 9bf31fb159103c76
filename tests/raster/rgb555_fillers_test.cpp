// Pixel values of the fillers for 16-bit 5-5-5 destinations; bit 15 belongs
// to no channel and every written pixel has it clear.
#include <gtest/gtest.h>

#include "tests/raster/Fillers16TestUtil.h"

// The cases live in a namespace of their own: each table file names its
// cases and colours alike.
namespace Orvo::rgb555_fillers_test {
namespace {

using namespace test;

// Draws one 16-bit pixel per table row and compares the whole word with a literal from the table.
// Each row of kCases carries a filler call, the pixel already in the destination and the pixel
// wanted afterwards; the instantiation at the end turns the rows into separate tests that share
// one body. Expected values are written out, not computed, so a change in a filler's rounding or
// thresholds shows up as a failing row.
class Rgb555Fillers : public ::testing::TestWithParam<Case16> {};

TEST_P(Rgb555Fillers, WritesThePixelOfTheRule) {
  const Case16& c = GetParam();
  // The comparison covers all sixteen bits, so a stray bit 15 fails too. The message repeats the
  // expected value in hex, the notation of the table.
  EXPECT_EQ(DrawOnePixel<uint16_t>(c.draw, c.dest), c.expected) << std::hex << "expected 0x" << c.expected;
}

const uint32_t kWhite = 0xFFFFFFFFu;
const FixedColor kWhiteVertex = Opaque16(kWhite);

// Rows sit in pairs around the alpha thresholds, which differ by filler: 0x78 already writes the
// texel's top bits at alpha 240 (C8, 64, 32 become 25, 12, 6, so 0x6586), while 0x7A still blends
// at 240 and turns opaque at 241. Interpolated alpha is 16.16 fixed point, so 0xF00001 is the
// first step above 240.
const Case16 kCases[] = {
    {"gouraud_red_alpha_240_blends", Gouraud16(0x64, 0xF00000, 0xFF0000), 0x0000, 0x7400},
    {"gouraud_red_above_240_opaque", Gouraud16(0x64, 0xF00001, 0xFF0000), 0x0000, 0x7C00},
    {"gouraud_alpha_8_untouched", Gouraud16(0x64, 0x80000, 0xFFFFFF), 0xFFFF, 0xFFFF},
    {"gouraud_alpha_above_8_over_white", Gouraud16(0x64, 0x80001, 0xFFFFFF), 0x7FFF, 0x77BD},
    {"gouraud_alpha_above_8_drops_bit_15", Gouraud16(0x64, 0x80001, 0xFFFFFF), 0xFFFF, 0x77BD},
    {"gouraud_half_white_over_white", Gouraud16(0x64, 0x800000, 0xFFFFFF), 0x7FFF, 0x77BD},
    {"tinted_gouraud_half", {0x66, kWhiteVertex, 0, 0, {}, 1, {128, 255, 255, 255}}, 0x7FFF, 0x7BDE},
    {"tint_alpha_240_blends", Textured16(0x72, kWhite, {240, 255, 255, 255}), 0x0000, 0x77BD},
    {"tint_alpha_241_pack", Textured16(0x72, kWhite, {241, 255, 128, 0}), 0x0000, 0x7DE0},
    {"tint_alpha_0_scales_31_32", Textured16(0x72, kWhite, {0, 255, 255, 255}), 0xFFFF, 0x7BDE},
    {"vertex_tint_alpha_241_blends", Textured16(0x76, kWhite, {241, 255, 255, 255}), 0x0000, 0x77BD},
    {"vertex_tint_alpha_255_opaque", Textured16(0x76, kWhite, {255, 255, 255, 255}), 0x0000, 0x7FFF},
    {"plain_pack", Textured16(0x70, 0x00FF8040), 0xFFFF, 0x7E08},
    {"plain_pack_ignores_alpha", Textured16(0x70, 0xFFFF8040), 0xFFFF, 0x7E08},
    {"plain_outside_black", OutsideTexture16(0x70), 0x1234, 0x0000},
    {"tint_outside_black_opaque", OutsideTexture16(0x72), 0x1234, 0x0000},
    {"tint_outside_black_blended", OutsideTexture16(0x72, {128, 255, 255, 255}), 0xFFFF, 0x3DEF},
    // Blending members.
    {"blend_alpha_8_untouched", Textured16(0x78, 0x08FFFFFF), 0xFFFF, 0xFFFF},
    {"blend_alpha_9_over_black", Textured16(0x78, 0x09FFFFFF), 0x0000, 0x0421},
    {"blend_alpha_239_over_white", Textured16(0x78, 0xEFFFFFFF), 0x7FFF, 0x7BDE},
    {"blend_alpha_240_top_bits", Textured16(0x78, 0xF0C86432), 0xFFFF, 0x6586},
    {"blend_tint_240_blends", Textured16(0x7A, 0xF0FFFFFF, {255, 255, 255, 255}), 0x0000, 0x77BD},
    {"blend_tint_241_opaque", Textured16(0x7A, 0xF1FFFFFF, {255, 255, 255, 255}), 0x0000, 0x7FFF},
    {"blend_tint_alpha_0_not_skipped", Textured16(0x7A, kWhite, {0, 255, 255, 255}), 0xFFFF, 0x7BDE},
    {"blend_outside_untouched", OutsideTexture16(0x78), 0x1234, 0x1234},
    {"bilinear_centre", Bilinear16(0x79, false), 0x0000, 0x7FFF},
    {"bilinear_vertex_tint_factor", [] {
       PixelDraw d = Bilinear16(0x7F, false);
       // With vertex and texels white, the colour's 128 is the only factor that darkens: 31 falls
       // to 15 in each channel, 0x3DEF.
       d.vertex = Opaque16(kWhite);
       d.color = {255, 128, 128, 128};
       return d;
     }(),
     0x0000, 0x3DEF},
};

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Rgb555Fillers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvo::rgb555_fillers_test
