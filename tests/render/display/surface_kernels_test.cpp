// The display image's blits and fills on its surface, row by row over each
// pixel format: the same scene drawn through the row kernels and through the
// plain per-pixel walk must agree, and its pixels stay those recorded.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display_fixture.h"
#include "render/display/SurfaceRows.h"

namespace Orvo::test {
namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Random texels whose alphas come in runs: clear, opaque and soft.
std::vector<uint32_t> SpriteBits(int32_t w, int32_t h, std::mt19937& rng) {
  std::vector<uint32_t> bits;
  uint32_t alpha = 0;
  for (int32_t i = 0; i < w * h; ++i) {
    if (rng() % 5 == 0) {
      const uint32_t kind = rng() % 3;
      alpha = kind == 0 ? 0u : (kind == 1 ? 255u : rng() % 256);
    }
    bits.push_back(alpha << 24 | (rng() & 0xFFFFFFu));
  }
  return bits;
}

// Draws the scene onto a fresh display image and hashes its surface.
uint64_t DrawScene(const platform::SurfaceFormat& format) {
  DisplayFixture f(format, kWidth, kHeight);
  EXPECT_EQ(f.Start(), RESULT_OK);
  std::mt19937 rng(1234);
  std::vector<uint32_t> background(static_cast<size_t>(kWidth) * kHeight);
  for (uint32_t& p : background) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  DDImage dest(f.driver.get());
  dest.SetBits(background.data(), kWidth, kHeight, true);
  EXPECT_TRUE(dest.GenerateSurface());

  MemoryImage sprite, opaque, direct;
  const std::vector<uint32_t> spriteBits = SpriteBits(23, 17, rng);
  sprite.SetBits(spriteBits.data(), 23, 17, true);
  std::vector<uint32_t> opaqueBits = SpriteBits(19, 13, rng);
  for (uint32_t& p : opaqueBits) p = (p >> 24) < 128 ? p & 0xFFFFFFu : p | 0xFF000000u;
  opaque.SetBits(opaqueBits.data(), 19, 13, true);
  direct.SetBits(spriteBits.data(), 23, 17, true);
  direct.SetSurfaceBlitAllowed(true);

  const IntRect all(0, 0, 23, 17);
  const RgbaColor colours[] = {gColorWhite, RgbaColor(200, 200, 200, 255), RgbaColor(255, 128, 64, 180),
                               RgbaColor(90, 90, 90, 77)};
  // The callers clip: everything lands inside the surface.
  int32_t x = 0;
  for (const RgbaColor& c : colours) {
    for (int32_t mode : {0, 1}) {
      dest.Blit(&sprite, x, 3, all, c, mode);
      dest.BlitMirror(&sprite, 40 - x, 20, all, c, mode);
      x += 5;
    }
    dest.FillRect(IntRect(x, 5, 17, 9), c, 0);
    dest.FillRect(IntRect(40, x % 40, 20, 6), c, 1);
  }
  dest.Blit(&sprite, 45, 30, IntRect(4, 3, 15, 12), gColorWhite, 0);  // part of the sprite
  dest.BlitMirror(&sprite, 2, 31, IntRect(6, 2, 15, 12), RgbaColor(255, 128, 64, 180), 0);
  dest.Blit(&opaque, 9, 30, IntRect(0, 0, 19, 13), gColorWhite, 0);
  dest.Blit(&opaque, 0, 0, IntRect(3, 2, 16, 11), gColorWhite, 0);
  dest.Blit(&direct, 30, 8, all, gColorWhite, 0);
  dest.FillRect(IntRect(1, 1, 30, 2), RgbaColor(10, 200, 30, 255), 0);

  uint64_t hash = 1469598103934665603ull;
  for (int32_t py = 0; py < kHeight; ++py)
    for (int32_t px = 0; px < kWidth; ++px) {
      hash ^= dest.PeekSurface()->ReadPixel(px, py);
      hash *= 1099511628211ull;
    }
  return hash;
}

const platform::SurfaceFormat kKernelFormats[] = {
    platform::SurfaceFormat::Xrgb8888(),
    platform::SurfaceFormat::Rgb565(),
    platform::SurfaceFormat::Rgb555(),
    {32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u},  // blue and red swapped
    {16, 0x0F00u, 0x00F0u, 0x000Fu},              // a 16-bit layout of no packed kind
};

TEST(SurfaceKernels, PixelsStayAsRecorded) {
  const uint64_t recorded[] = {0x528770880f3d7767ull, 0x5e0ed7269503c5c7ull, 0xbb910deb3a6bed07ull,
                               0x0be20abb44226c1cull, 0x4be47b5ec737bdafull};
  for (size_t i = 0; i < std::size(kKernelFormats); ++i) {
    const uint64_t hash = DrawScene(kKernelFormats[i]);
    EXPECT_EQ(hash, recorded[i]) << "format " << i << ": 0x" << std::hex << hash;
  }
}

TEST(SurfaceKernels, RowsMatchThePerPixelWalk) {
  for (size_t i = 0; i < std::size(kKernelFormats); ++i) {
    gSurfacePerPixelWalk = true;
    const uint64_t plain = DrawScene(kKernelFormats[i]);
    gSurfacePerPixelWalk = false;
    EXPECT_EQ(DrawScene(kKernelFormats[i]), plain) << "format " << i;
  }
}

}  // namespace
}  // namespace Orvo::test
