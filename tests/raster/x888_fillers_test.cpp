// Pixel values of the fillers for 32-bit destinations without alpha: the top
// byte is never read and every written pixel gets 0xFF there.
#include <gtest/gtest.h>

#include "tests/raster/RasterTestUtil.h"

// The cases live in a namespace of their own: each table file names its
// cases and colours alike.
namespace Orvo::x888_fillers_test {
namespace {

using test::DrawOnePixel;
using test::Opaque16;
using test::PixelDraw;

// One draw of a single pixel, with the destination value before it and the exact value it must
// leave. The name becomes part of the test's name.
struct X888Case {
  const char* name;
  PixelDraw draw;
  uint32_t dest;
  uint32_t expected;
};

const uint32_t kWhite = 0xFFFFFFFFu;

class X888Fillers : public ::testing::TestWithParam<X888Case> {};

TEST_P(X888Fillers, WritesThePixelOfTheRule) {
  const X888Case& c = GetParam();
  EXPECT_EQ(DrawOnePixel<uint32_t>(c.draw, c.dest), c.expected) << std::hex << "expected 0x" << c.expected;
}

// Takes alpha in 16.16 but rgb as 8-bit channels. Overwriting the alpha from Opaque16 lets a case
// sit one unit past a threshold: 0x80001 is just above 8.
PixelDraw Gouraud(uint32_t index, int32_t alpha, uint32_t rgb) {
  test::FixedColor v = Opaque16(rgb);
  v.a = alpha;
  return PixelDraw{index, v};
}

// The white defaults are not neutral in members that apply them: each multiplication by 255 ends
// in a shift by 8, so 255 becomes 254, and 253 after a second one.
PixelDraw Textured(uint32_t index, uint32_t texel, RasterColor color = {255, 255, 255, 255},
                   test::FixedColor vertex = Opaque16(0xFFFFFFFFu)) {
  PixelDraw d{index};
  d.texels = {texel};
  d.color = color;
  d.vertex = vertex;
  return d;
}

// With between set, the sample falls midway between all four texels; otherwise it falls on the
// centre of the first. The texels are all white, so a result below 0xFF comes from truncated
// weights alone.
PixelDraw Bilinear(uint32_t index, bool between) {
  PixelDraw d{index};
  d.texels = {kWhite, kWhite, kWhite, kWhite};
  d.textureWidth = 2;
  d.u = d.v = between ? 0x10000 : 0x8000;
  return d;
}

// Source and destination are weighted by a and 255 - a, and each product is shifted right by 8 on
// its own. Half white over white is thus (255 * 128 >> 8) + (255 * 127 >> 8) = 127 + 126 = 253, or
// 0xFD. Thresholds apply to the alpha after tinting: a tint of 240 gives 255 * 240 >> 8 = 239 and
// blends, while 241 gives 240 and is opaque. A tint alpha of 0 still writes in the textured
// members, where the destination weight of 255 turns 0x80 into 0x7F.
const X888Case kCases[] = {
    {"gouraud_opaque", Gouraud(0x24, 0xFF0000, 0x804020), 0x00000000, 0xFF804020},
    {"gouraud_white_half_over_white", Gouraud(0x24, 0x800000, 0xFFFFFF), 0x00FFFFFF, 0xFFFDFDFD},
    {"gouraud_black_half_over_white", Gouraud(0x24, 0x800000, 0x000000), 0xFFFFFFFF, 0xFF7E7E7E},
    {"gouraud_white_half_over_black", Gouraud(0x24, 0x800000, 0xFFFFFF), 0x00000000, 0xFF7F7F7F},
    {"gouraud_alpha_8_skips_keeps_top_byte", Gouraud(0x24, 0x80000, 0xFFFFFF), 0x12345678, 0x12345678},
    {"gouraud_alpha_above_8_weight_8", Gouraud(0x24, 0x80001, 0xFFFFFF), 0x00000000, 0xFF070707},
    {"gouraud_alpha_240_blends", Gouraud(0x24, 0xF00000, 0xFFFFFF), 0x00000000, 0xFFEFEFEF},
    {"gouraud_above_240_opaque", Gouraud(0x24, 0xF00001, 0xFFFFFF), 0x00000000, 0xFFFFFFFF},
    {"gouraud_bilinear_bit_same", Gouraud(0x25, 0x800000, 0xFFFFFF), 0x00000000, 0xFF7F7F7F},
    {"tinted_gouraud_alpha_0_writes_nothing", {0x26, Opaque16(kWhite), 0, 0, {}, 1, {0, 255, 255, 255}},
     0x12345678, 0x12345678},
    {"tinted_gouraud_red_tint", {0x26, Opaque16(kWhite), 0, 0, {}, 1, {255, 255, 0, 0}}, 0x00000000,
     0xFFFE0000},
    {"tint_alpha_240_blends", Textured(0x32, kWhite, {240, 255, 255, 255}), 0x00000000, 0xFFEDEDED},
    {"tint_alpha_241_opaque", Textured(0x32, kWhite, {241, 255, 255, 255}), 0x00000000, 0xFFFEFEFE},
    {"tint_alpha_0_darkens_one_step", Textured(0x32, kWhite, {0, 255, 255, 255}), 0x00FF8001, 0xFFFE7F00},
    {"vertex_alpha_just_below_241_blends", Textured(0x34, kWhite, {255, 255, 255, 255},
                                                    {0xF0FFFF, 0xFF0000, 0xFF0000, 0xFF0000}),
     0x00000000, 0xFFEDEDED},
    {"vertex_alpha_241_opaque", Textured(0x34, kWhite, {255, 255, 255, 255}, {0xF10000, 0xFF0000, 0xFF0000, 0xFF0000}),
     0x00000000, 0xFFFEFEFE},
    {"vertex_tint_alpha_241_blends", Textured(0x36, kWhite, {241, 255, 255, 255}), 0x00000000, 0xFFECECEC},
    {"vertex_tint_alpha_242_opaque", Textured(0x36, kWhite, {242, 255, 255, 255}), 0x00000000, 0xFFFDFDFD},
    {"outside_texture_black_opaque", [] {
       PixelDraw d = Textured(0x32, kWhite, {255, 255, 255, 255});
       // Column 1 of a one-texel row is outside and reads as 0. Member 0x32 takes no alpha from
       // the texel, so that 0 paints opaque black instead of leaving the pixel alone.
       d.u = 0x18000;
       return d;
     }(),
     0x00FFFFFF, 0xFF000000},
    {"outside_texture_black_blended", [] {
       PixelDraw d = Textured(0x32, kWhite, {128, 255, 255, 255});
       // The tint makes the alpha 255 * 128 >> 8 = 127. Black adds nothing, and the white
       // destination keeps 255 * 128 >> 8 = 127, or 0x7F.
       d.u = 0x18000;
       return d;
     }(),
     0x00FFFFFF, 0xFF7F7F7F},
    {"plain_sets_top_byte", Textured(0x30, 0x00123456), 0x00000000, 0xFF123456},
    // Blending members.
    {"blend_alpha_8_untouched", Textured(0x38, 0x08FFFFFF), 0x12345678, 0x12345678},
    {"blend_alpha_9_over_black", Textured(0x38, 0x09FFFFFF), 0x00000000, 0xFF080808},
    {"blend_alpha_9_over_white", Textured(0x38, 0x09FFFFFF), 0xFFFFFFFF, 0xFFFDFDFD},
    {"blend_alpha_239_over_black", Textured(0x38, 0xEFFFFFFF), 0x00000000, 0xFFEEEEEE},
    {"blend_alpha_239_over_white", Textured(0x38, 0xEFFFFFFF), 0xFFFFFFFF, 0xFFFDFDFD},
    {"blend_alpha_240_own_colour", Textured(0x38, 0xF0C86432), 0x00000000, 0xFFC86432},
    {"blend_half_white_over_black", Textured(0x38, 0x80FFFFFF), 0x00000000, 0xFF7F7F7F},
    {"blend_half_black_over_white", Textured(0x38, 0x80000000), 0x00FFFFFF, 0xFF7E7E7E},
    {"blend_half_colour", Textured(0x38, 0x80C86432), 0xAB204060, 0xFF735148},
    {"blend_tint_241_opaque", Textured(0x3A, 0xF1FFFFFF, {255, 255, 255, 128}), 0x00000000, 0xFFFEFE7F},
    {"blend_tint_240_over_black", Textured(0x3A, 0xF0FFFFFF, {255, 255, 255, 128}), 0x00000000, 0xFFEDED76},
    {"blend_tint_240_over_white", Textured(0x3A, 0xF0FFFFFF, {255, 255, 255, 128}), 0xFFFFFFFF, 0xFFFCFC85},
    {"blend_tint_alpha_0_darkens", Textured(0x3A, kWhite, {0, 255, 255, 255}), 0x000180FF, 0xFF007FFE},
    {"blend_outside_untouched", [] {
       PixelDraw d = Textured(0x38, kWhite);
       // Member 0x38 does use the texel's alpha, so the 0 read outside falls under the skip
       // threshold and even the top byte stays as it was.
       d.u = 0x18000;
       return d;
     }(),
     0x12345678, 0x12345678},
    {"bilinear_centre", Bilinear(0x39, false), 0x00000000, 0xFFFDFDFD},
    {"bilinear_between_four", Bilinear(0x39, true), 0x00000000, 0xFFFBFBFB},
    {"blend_vertex_tint_factor_127", Textured(0x3E, kWhite, {255, 128, 128, 128}), 0x00000000, 0xFF7E7E7E},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, X888Fillers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvo::x888_fillers_test
