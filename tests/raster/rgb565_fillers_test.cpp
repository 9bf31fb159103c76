// Pixel values of the fillers for 16-bit 5-6-5 destinations.
#include <gtest/gtest.h>

#include "tests/raster/Fillers16TestUtil.h"

// The cases live in a namespace of their own: each table file names its
// cases and colours alike.
namespace Orvo::rgb565_fillers_test {
namespace {

using namespace test;

// Checks single pixels written by the 5-6-5 fillers against literal words. A table row supplies
// the filler call and the starting destination pixel, the parameterized body draws it, and the
// result must match the row's last value exactly. Green has six bits here, so its rounding differs
// from red and blue and the expected words are not shifted copies of 5-5-5 ones.
class Rgb565Fillers : public ::testing::TestWithParam<Case16> {};

TEST_P(Rgb565Fillers, WritesThePixelOfTheRule) {
  const Case16& c = GetParam();
  // Exact equality is intended: being one step off in a single channel is a failure, since the
  // rows record the rounding of the blend.
  EXPECT_EQ(DrawOnePixel<uint16_t>(c.draw, c.dest), c.expected) << std::hex << "expected 0x" << c.expected;
}

const uint32_t kWhite = 0xFFFFFFFFu;
const FixedColor kWhiteVertex = Opaque16(kWhite);

// Read an expected word as 5, 6 and 5 bits. Blending loses a little: white at alpha 239 over black
// gives 29, 59, 29 (0xEF7D), not full white. A tint alpha of 0 is not a no-op either, as white
// drops to 30, 61, 30 (0xF7BE); a shortcut that skipped such draws would break those rows. Texel
// alpha 8 under 0x58, by contrast, leaves the destination alone, and 9 is the first that writes.
// Starting values such as 0x1234 make an untouched pixel distinguishable from a black one.
const Case16 kCases[] = {
    {"gouraud_red_alpha_240_blends", Gouraud16(0x44, 0xF00000, 0xFF0000), 0x0000, 0xE800},
    {"gouraud_red_above_240_opaque", Gouraud16(0x44, 0xF00001, 0xFF0000), 0x0000, 0xF800},
    {"gouraud_alpha_8_untouched", Gouraud16(0x44, 0x80000, 0xFFFFFF), 0x1234, 0x1234},
    {"gouraud_alpha_above_8_white_over_white", Gouraud16(0x44, 0x80001, 0xFFFFFF), 0xFFFF, 0xEF9D},
    {"gouraud_half_white_over_white", Gouraud16(0x44, 0x800000, 0xFFFFFF), 0xFFFF, 0xEF9D},
    {"gouraud_bilinear_bit_same", Gouraud16(0x45, 0x800000, 0xFFFFFF), 0xFFFF, 0xEF9D},
    {"tinted_gouraud_half", {0x46, kWhiteVertex, 0, 0, {}, 1, {128, 255, 255, 255}}, 0xFFFF, 0xF7DE},
    {"tint_alpha_240_blends", Textured16(0x52, kWhite, {240, 255, 255, 255}), 0xFFFF, 0xF7DE},
    {"tint_alpha_241_unscaled_pack", Textured16(0x52, kWhite, {241, 255, 128, 0}), 0x0000, 0xFBE0},
    {"tint_alpha_0_scales_31_32", Textured16(0x52, kWhite, {0, 255, 255, 255}), 0xFFFF, 0xF7BE},
    {"vertex_tint_alpha_241_blends", Textured16(0x56, kWhite, {241, 255, 255, 255}), 0x0000, 0xEF7D},
    {"vertex_tint_alpha_255_opaque", Textured16(0x56, kWhite, {255, 255, 255, 255}), 0x0000, 0xFFFF},
    {"vertex_member", Textured16(0x54, kWhite, {255, 255, 255, 255}, Opaque16(0xFF804020)), 0x0000, 0x79E3},
    {"plain_pack", Textured16(0x50, 0x00FF8040), 0x1234, 0xFC08},
    {"plain_pack_ignores_alpha", Textured16(0x50, 0xFFFF8040), 0x1234, 0xFC08},
    {"plain_outside_black", OutsideTexture16(0x50), 0x1234, 0x0000},
    {"tint_outside_black_opaque", OutsideTexture16(0x52), 0x1234, 0x0000},
    {"tint_outside_black_blended", OutsideTexture16(0x52, {128, 255, 255, 255}), 0xFFFF, 0x7BEF},
    // Blending members.
    {"blend_alpha_8_untouched", Textured16(0x58, 0x08FFFFFF), 0x1234, 0x1234},
    {"blend_alpha_9_over_black", Textured16(0x58, 0x09FFFFFF), 0x0000, 0x0841},
    {"blend_alpha_239_over_black", Textured16(0x58, 0xEFFFFFFF), 0x0000, 0xEF7D},
    {"blend_alpha_239_over_white", Textured16(0x58, 0xEFFFFFFF), 0xFFFF, 0xF7DE},
    {"blend_alpha_240_opaque", Textured16(0x58, 0xF0FFFFFF), 0x1234, 0xFFFF},
    {"blend_half_colour_over_black", Textured16(0x58, 0x80C86432), 0x0000, 0x6183},
    {"blend_half_colour_over_white", Textured16(0x58, 0x80C86432), 0xFFFF, 0xD531},
    {"blend_tint_241_opaque", Textured16(0x5A, 0xF1FFFFFF, {255, 255, 255, 128}), 0x0000, 0xFFEF},
    {"blend_tint_240_blends", Textured16(0x5A, 0xF0FFFFFF, {255, 255, 255, 128}), 0x0000, 0xEF6E},
    {"blend_tint_alpha_0_not_skipped", Textured16(0x5A, kWhite, {0, 255, 255, 255}), 0xFFFF, 0xF7BE},
    {"blend_outside_untouched", OutsideTexture16(0x58), 0x1234, 0x1234},
    {"bilinear_between_four", Bilinear16(0x59, true), 0x0000, 0xFFDF},
    {"bilinear_centre", Bilinear16(0x59, false), 0x0000, 0xFFFF},
};

// ValuesIn copies the rows, and each is registered as its own test, so one wrong pixel does not
// hide the rest. Two rows with the same name would be rejected by gtest at registration.
INSTANTIATE_TEST_SUITE_P(Table, Rgb565Fillers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvo::rgb565_fillers_test
