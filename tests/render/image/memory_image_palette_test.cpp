/*
 * Tests the conversion of 32-bit pixels into at most 256 colours and one index byte per pixel: the
 * order of the palette, the comparison of large values, the exact limit and empty input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/image/Palette.h"

namespace Orvo {
namespace {

TEST(BuildPalette256Test, PaletteInOrderOfFirstAppearance) {
  const uint32_t pixels[] = {5, 3, 5, 9};
  uint32_t palette[256] = {};
  uint8_t indices[4] = {};
  ASSERT_TRUE(BuildPalette256(palette, pixels, 2, 2, indices));
  EXPECT_EQ(std::vector<uint32_t>(palette, palette + 3), std::vector<uint32_t>({5, 3, 9}));
  EXPECT_EQ(std::vector<uint8_t>(indices, indices + 4), std::vector<uint8_t>({0, 1, 0, 2}));
}

TEST(BuildPalette256Test, ComparesAsUnsignedWords) {
  // Two values have the top bit set. Compared as signed numbers they would sort below 1.
  const uint32_t pixels[] = {0xFF000000u, 0x00000001u, 0x80000000u, 0x00000001u, 0xFF000000u};
  uint32_t palette[256] = {};
  uint8_t indices[5] = {};
  ASSERT_TRUE(BuildPalette256(palette, pixels, 5, 1, indices));
  EXPECT_EQ(std::vector<uint8_t>(indices, indices + 5), std::vector<uint8_t>({0, 1, 2, 1, 0}));
}

TEST(BuildPalette256Test, ExactlyTheLimit) {
  for (const uint32_t distinct : {256u, 257u}) {
    std::vector<uint32_t> pixels;
    // descending, so every insertion lands at the front of the sorted list
    for (uint32_t i = 0; i < distinct; ++i) pixels.push_back(0xFFFFFFFFu - i * 3);
    // The repeated pixel makes 257 pixels of 256 colours, so the limit counts colours, not pixels.
    // Its index must be 10, that of its first appearance.
    pixels.push_back(pixels[10]);
    uint32_t palette[256] = {};
    std::vector<uint8_t> indices(pixels.size());
    const bool ok = BuildPalette256(palette, pixels.data(), static_cast<int32_t>(pixels.size()), 1, indices.data());
    EXPECT_EQ(ok, distinct == 256u);
    if (ok) {
      EXPECT_EQ(indices.back(), 10);
      for (size_t i = 0; i < 256; ++i) EXPECT_EQ(palette[indices[i]], pixels[i]);
    }
  }
}

TEST(BuildPalette256Test, NoPixelsIsTrue) {
  // With no pixels, null is accepted for both pixels and indices.
  uint32_t palette[256] = {};
  EXPECT_TRUE(BuildPalette256(palette, nullptr, 0, 0, nullptr));
}

}  // namespace
}  // namespace Orvo
