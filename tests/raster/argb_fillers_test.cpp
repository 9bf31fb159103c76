// Pixel values of the fillers for ARGB destinations (alpha kept and updated).
#include <gtest/gtest.h>

#include "tests/raster/RasterTestUtil.h"

// The cases live in a namespace of their own: each table file names its
// cases and colours alike.
namespace Orvo::argb_fillers_test {
namespace {

using test::DrawOnePixel;
using test::Opaque16;
using test::PixelDraw;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct ArgbCase {
  const char* name;
  PixelDraw draw;
  uint32_t dest;
  uint32_t expected;
};

const uint32_t kWhite = 0xFFFFFFFFu;

class ArgbFillers : public ::testing::TestWithParam<ArgbCase> {};

// DrawOnePixel returns 0xDEADBEEF when the filler touches the neighbouring pixel. No case expects
// that value, so a write outside the triangle fails here as well.
TEST_P(ArgbFillers, WritesThePixelOfTheRule) {
  const ArgbCase& c = GetParam();
  EXPECT_EQ(DrawOnePixel<uint32_t>(c.draw, c.dest), c.expected) << std::hex << "got vs 0x" << c.expected;
}

// Vertex alpha a in 16.16 with a colour of whole channels.
PixelDraw Gouraud(uint32_t index, int32_t alpha, uint32_t rgb) {
  // The six-digit colours leave the top byte zero; the alpha set afterwards is raw 16.16, which
  // lets a case use 0xF00001, just above 240.0.
  test::FixedColor v = Opaque16(rgb);
  v.a = alpha;
  return PixelDraw{index, v};
}

// Samples the centre of a single texel. The vertices are opaque white, so a filler that reads
// vertex colours gets a factor of 255 from them.
PixelDraw Textured(uint32_t index, uint32_t texel, RasterColor color = {255, 255, 255, 255}) {
  PixelDraw d{index};
  d.texels = {texel};
  d.color = color;
  d.vertex = Opaque16(0xFFFFFFFFu);
  return d;
}

// The colour and the vertex multiply before they reach the texel, and each step rounds down:
// colour 128 with vertex 255 gives factor 127, and a white texel then becomes 255 * 127 >> 8 =
// 126, or 0x7E.
PixelDraw VertexTinted(uint32_t index, uint32_t texel, uint32_t vertexArgb, RasterColor color) {
  PixelDraw d = Textured(index, texel, color);
  d.vertex = Opaque16(vertexArgb);
  return d;
}

// Bilinear sample between four texels (u = v = 1.0) or at texel 0's centre.
PixelDraw Bilinear(uint32_t index, uint32_t texel, bool between) {
  // All four texels are alike, so any change from the texel's value is rounding. For opaque white,
  // between texels the four shares are 63 each, 252 in all, giving 255 * 252 >> 8 = 251 (0xFB); at
  // the centre one share of 254 gives 253 (0xFD).
  PixelDraw d{index};
  d.texels = {texel, texel, texel, texel};
  d.textureWidth = 2;
  d.u = d.v = between ? 0x10000 : 0x8000;
  d.vertex = Opaque16(0xFFFFFFFFu);
  return d;
}

// Expected values follow the blend's integer steps. For blend_alpha_9_over_transparent, 255 * 9 >>
// 8 = 8, coverage is 9, the colour is 8 * 256 / 9 = 227 (0xE3) and the stored alpha 8. For
// blend_over_half_transparent, coverage is 256 - (128 * 128 >> 8) = 192, stored as 0xBF, and red
// is (100 * 256 + 16 * 128) / 192 = 144 (0x90).
const ArgbCase kCases[] = {
    // Gouraud: opaque above 240.0, blended above 8.0, skipped at 8.0 and below.
    {"gouraud_alpha_240_blends", Gouraud(0x04, 0xF00000, 0xFFFFFF), 0x00000000, 0xEFFEFEFE},
    {"gouraud_alpha_above_240_opaque", Gouraud(0x04, 0xF00001, 0xFFFFFF), 0x00000000, 0xFFFFFFFF},
    {"gouraud_alpha_8_skips", Gouraud(0x04, 0x80000, 0xFFFFFF), 0x12345678, 0x12345678},
    {"gouraud_alpha_above_8_blends", Gouraud(0x04, 0x80001, 0xFFFFFF), 0x00000000, 0x07E0E0E0},
    {"gouraud_half_over_transparent", Gouraud(0x04, 0x800000, 0xC86432), 0x00000000, 0x7FC86432},
    {"gouraud_white_half_over_black", Gouraud(0x04, 0x800000, 0xFFFFFF), 0xFF000000, 0xFF7F7F7F},
    {"gouraud_fraction_depths", {0x04, {0xF00000, 0x1C000, 0x1C000, 0x1C000}}, 0x00000000, 0xEF010100},
    {"gouraud_red_below_zero_opaque", {0x04, {0xFF0000, -1, 0, 0}}, 0x00000000, 0xFFFF0000},
    {"gouraud_alpha_below_zero_opaque", {0x04, {-1, 0x400000, 0x200000, 0x100000}}, 0x00000000, 0xFF402010},
    {"gouraud_bilinear_bit_same_member", Gouraud(0x05, 0x800000, 0xC86432), 0x00000000, 0x7FC86432},
    {"tinted_gouraud_scales_vertices", {0x06, Opaque16(0xFFFFFFFF), 0, 0, {}, 1, {128, 255, 255, 255}},
     0xFF000000, 0xFF7E7E7E},
    // Tint member: alpha from the colour scaled by 255/256, no skip threshold.
    {"tint_half_alpha", Textured(0x12, 0xFFC86432, {128, 255, 255, 255}), 0x00000000, 0x7EC56230},
    {"tint_alpha_241_opaque", Textured(0x12, kWhite, {241, 255, 255, 255}), 0x00000000, 0xFFFEFEFE},
    {"tint_alpha_240_over_black", Textured(0x12, kWhite, {240, 255, 255, 255}), 0xFF000000, 0xFFEDEDED},
    {"tint_alpha_240_over_transparent", Textured(0x12, kWhite, {240, 255, 255, 255}), 0x00000000, 0xEEFDFDFD},
    {"tint_grey", Textured(0x12, kWhite, {255, 128, 128, 128}), 0x00000000, 0xFF7F7F7F},
    {"tint_texel_alpha_ignored", Textured(0x12, 0x00FFFFFF, {255, 128, 128, 128}), 0x00000000, 0xFF7F7F7F},
    {"tint_zero_alpha_transparent_dest_untouched", Textured(0x12, kWhite, {0, 255, 255, 255}), 0x00123456,
     0x00123456},
    {"vertex_colour_member", VertexTinted(0x14, kWhite, 0xFF804020, {255, 255, 255, 255}), 0x00000000,
     0xFF7F3F1F},
    {"vertex_tint_factor_127", VertexTinted(0x16, kWhite, 0xFFFFFFFF, {255, 128, 128, 128}), 0x00000000,
     0xFF7E7E7E},
    {"vertex_tint_factor_254", VertexTinted(0x16, kWhite, 0xFFFFFFFF, {255, 255, 255, 255}), 0x00000000,
     0xFFFDFDFD},
    {"textured_outside_texture_black", [] {
       // Column 1 of a one-texel texture reads as 0. This filler ignores texel alpha, so the
       // result is opaque black and not a skipped pixel.
       PixelDraw d = Textured(0x12, kWhite, {255, 255, 255, 255});
       d.u = 0x18000;
       return d;
     }(),
     0x00000000, 0xFF000000},
    // Blending members: skip at sample alpha 8, opaque from 240.
    {"blend_alpha_8_skips", Textured(0x18, 0x08FFFFFF), 0x12345678, 0x12345678},
    {"blend_alpha_9_over_transparent", Textured(0x18, 0x09FFFFFF), 0x00000000, 0x08E3E3E3},
    {"blend_alpha_239_over_transparent", Textured(0x18, 0xEFFFFFFF), 0x00000000, 0xEEFEFEFE},
    {"blend_alpha_240_opaque", Textured(0x18, 0xF0C86432), 0x12345678, 0xFFC86432},
    {"blend_keeps_colour_over_transparent", Textured(0x18, 0x80C86432), 0x00000000, 0x7FC86432},
    {"blend_over_half_transparent", Textured(0x18, 0x80C86432), 0x80204060, 0xBF905841},
    {"blend_over_opaque_white", Textured(0x18, 0xC8FFFFFF), 0xFFFFFFFF, 0xFFFEFEFE},
    {"blend_outside_texture_untouched", [] {
       // Row 1 is past the only texel. The blending filler sees alpha 0, which is not above 8, and
       // leaves the destination as it was.
       PixelDraw d = Textured(0x18, kWhite);
       d.v = 0x18000;
       return d;
     }(),
     0x12345678, 0x12345678},
    {"blend_tint_alpha_241_opaque", Textured(0x1A, 0xF1FFFFFF, {255, 255, 255, 128}), 0x00000000, 0xFFFEFE7F},
    {"blend_tint_alpha_240_blends", Textured(0x1A, 0xF0FFFFFF, {255, 255, 255, 128}), 0xFF000000, 0xFFEDED76},
    {"blend_tint_zero_alpha_over_nothing_unchanged", Textured(0x1A, kWhite, {0, 255, 255, 255}), 0x00ABCDEF,
     0x00ABCDEF},
    {"blend_vertex_tint_factor_127", VertexTinted(0x1E, kWhite, 0xFFFFFFFF, {255, 128, 128, 128}), 0x00000000,
     0xFF7E7E7E},
    {"blend_vertex_tint_factor_254", VertexTinted(0x1E, kWhite, 0xFFFFFFFF, {255, 255, 255, 255}), 0x00000000,
     0xFFFDFDFD},
    // Bilinear: premultiplied and slightly darker than the texels.
    {"bilinear_between_four_white", Bilinear(0x19, kWhite, true), 0x00000000, 0xFFFBFBFB},
    {"bilinear_at_centre", Bilinear(0x19, kWhite, false), 0x00000000, 0xFFFDFDFD},
    {"bilinear_all_outside_skipped", [] {
       // Far enough out that all four neighbours miss the texture; nearer the edge some of them
       // would still add their share.
       PixelDraw d = Bilinear(0x19, kWhite, true);
       d.u = d.v = 0x7FFF0000;
       return d;
     }(),
     0x12345678, 0x12345678},
    {"bilinear_tint_premultiplied", [] {
       // Each channel is scaled by its own factor and then by the alpha factor 255. Red goes 253,
       // 252, 251 (0xFB), green 253, 126, 125 (0x7D), and blue is 0.
       PixelDraw d = Bilinear(0x1B, kWhite, false);
       d.color = {255, 255, 128, 0};
       return d;
     }(),
     0x00000000, 0xFFFB7D00},
};

INSTANTIATE_TEST_SUITE_P(Table, ArgbFillers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvo::argb_fillers_test
