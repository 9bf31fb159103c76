/*
 * Checks MemoryImage::Blit word by word in its normal mode 0 and additive mode 1. A test fills a
 * small source and destination with known pixels, blits a rectangle and compares the result, so
 * the expected values carry the truncation of the integer blend. The state of the destination
 * matters: with its alpha flags cleared it receives opaque pixels unchanged, while a freshly
 * created one accumulates alpha and takes 0x10 as 0x0F.
 */
#include <gtest/gtest.h>

#include <vector>

#include "memory_image_fake_services.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;
using testing::Fill;

std::vector<uint32_t> Pixels(MemoryImage& image) {
  const uint32_t* bits = image.GetBits();
  return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
}

class BlitTest : public ::testing::Test {
 protected:
  // Declared first because both images are given its address: it is built before them and
  // destroyed after them.
  FakeImageServices services;
  MemoryImage dest{&services};
  MemoryImage source{&services};
};

TEST_F(BlitTest, OpaqueDestinationCopiesSkipsAndBlendsRuns) {
  Fill(source, 4, 1, {0xFF102030u, 0x80FF0000u, 0x00ABCDEFu, 0xFF000001u});
  Fill(dest, 4, 1, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
  dest.SetAlphaFlags(false, false);
  // Opaque pixels are copied, 0x80 red over black gives 255 x 128 / 256 = 127, and zero alpha is
  // skipped whatever its colour.
  dest.Blit(&source, 0, 0, IntRect(0, 0, 4, 1), gColorWhite, 0);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0xFF102030u, 0xFF7F0000u, 0xFF000000u, 0xFF000001u}));
  EXPECT_TRUE(source.IsDrawn());
}

TEST_F(BlitTest, OpaqueRunsStartAtTheSourceRectangle) {
  Fill(source, 5, 1, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0x00000000u, 0xFF000005u});
  Fill(dest, 3, 1, {0xFF000000u, 0xFF000000u, 0xFF000000u});
  dest.SetAlphaFlags(false, false);
  // The rectangle begins inside a run of opaque pixels, so copying has to start at its left edge
  // and not at the start of the run.
  dest.Blit(&source, 0, 0, IntRect(1, 0, 3, 1), gColorWhite, 0);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0xFF000002u, 0xFF000003u, 0xFF000000u}));
}

TEST_F(BlitTest, WhiteBlitBlendsOverAccumulatingAlpha) {
  Fill(source, 3, 1, {0xFF102030u, 0x80FF0000u, 0x00ABCDEFu});
  dest.Create(3, 1);
  dest.Blit(&source, 0, 0, IntRect(0, 0, 3, 1), gColorWhite, 0);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0xFF0F1F2Fu, 0x80FE0000u, 0u}));
}

TEST_F(BlitTest, TintedBlitMultipliesTheColour) {
  Fill(source, 2, 1, {0xFF102030u, 0x00FFFFFFu});
  dest.Create(2, 1);
  // Red 16 is cut twice by x 255 / 256, for the tint and for the blend: 16, 15, 14. The alpha
  // becomes 128, and the tint's zero green and blue remove those channels.
  dest.Blit(&source, 0, 0, IntRect(0, 0, 2, 1), RgbaColor(255, 0, 0, 128), 0);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0x800E0000u, 0u}));
}

TEST_F(BlitTest, TransparentImageDrawsNothingNormallyButAddsWhenAdditive) {
  Fill(source, 2, 1, {0x00200000u, 0x00002000u});
  Fill(dest, 2, 1, {0x80101010u, 0x80101010u});
  dest.Blit(&source, 0, 0, IntRect(0, 0, 2, 1), gColorWhite, 0);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0x80101010u, 0x80101010u}));
  // A source with only zero alpha has no partial alpha to weight by, so its colours are added in
  // full: 0x10 + 0x20 = 0x30.
  dest.Blit(&source, 0, 0, IntRect(0, 0, 2, 1), gColorWhite, 1);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0x80301010u, 0x80103010u}));  // alpha kept
}

TEST_F(BlitTest, AdditiveWeightsBySourceAlphaAndTint) {
  struct Case {
    uint32_t src;
    RgbaColor color;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x80FF0000u, gColorWhite, 0xFF8F1010u},                  // 16 + 255 x 128 / 256
      {0x80FF0000u, RgbaColor(128, 255, 0, 255), 0xFF4F1010u},  // 16 + 255 x 128 x 128 / 65536
      {0xFFFF8000u, RgbaColor(128, 255, 0, 255), 0xFF8F8F10u},  // no partial alpha: s x k / 256
      {0xFFF0F0F0u, gColorWhite, 0xFFFFFFFFu},                  // saturates
  };
  for (const Case& c : cases) {
    // The second pixel lies outside the rectangle and is opaque, so the first alone decides
    // whether the source has partial alpha.
    Fill(source, 2, 1, {c.src, c.src | 0xFF000000u});
    Fill(dest, 1, 1, {0xFF101010u});
    dest.Blit(&source, 0, 0, IntRect(0, 0, 1, 1), c.color, 1);
    EXPECT_EQ(dest.GetBits()[0], c.expected) << std::hex << c.src;
  }
}

TEST_F(BlitTest, PalettisedSourceIsReadWithoutBuildingItsBits) {
  Fill(source, 2, 1, {0xFF112233u, 0xFF445566u});
  ASSERT_TRUE(source.ConvertToPalette());
  dest.Create(2, 1);
  dest.Blit(&source, 0, 0, IntRect(0, 0, 2, 1), gColorWhite, 0);
  EXPECT_EQ(source.PeekBits(), nullptr);
  EXPECT_EQ(Pixels(dest), std::vector<uint32_t>({0xFF102132u, 0xFF435465u}));
  dest.Blit(&source, 0, 0, IntRect(0, 0, 2, 1), gColorWhite, 1);
  EXPECT_EQ(source.PeekBits(), nullptr);
}

TEST_F(BlitTest, SourceRectangleIsClippedToTheSource) {
  Fill(source, 2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
  Fill(dest, 4, 4, std::initializer_list<uint32_t>{});
  std::fill_n(dest.GetBits(), 16, 0xFF000000u);
  dest.SetAlphaFlags(false, false);
  // The rectangle names a ring of cells around the image that do not exist.
  dest.Blit(&source, 0, 0, IntRect(-1, -1, 4, 4), gColorWhite, 0);
  // Cutting the rectangle keeps the rest in place: source (0, 0) lands on (1, 1), not on (0, 0).
  const std::vector<uint32_t> expected = {
      0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,  //
      0xFF000000u, 0xFF000001u, 0xFF000002u, 0xFF000000u,  //
      0xFF000000u, 0xFF000003u, 0xFF000004u, 0xFF000000u,  //
      0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  EXPECT_EQ(Pixels(dest), expected);
  dest.Blit(&source, 0, 0, IntRect(5, 5, 4, 4), gColorWhite, 1);
  // Left plus width exceeds the int32_t range here, so the clipping must not depend on a 32-bit
  // sum.
  dest.Blit(&source, 0, 0, IntRect(INT32_MAX - 1, 0, 4, 4), gColorWhite, 0);
  EXPECT_EQ(Pixels(dest), expected);
}

TEST_F(BlitTest, DestinationOverhangIsCut) {
  Fill(source, 2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
  dest.Create(3, 3);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, -1}, {2, 2}, {-5, 0}, {INT32_MAX, 1}}) {
    dest.Clear();
    dest.Blit(&source, x, y, IntRect(0, 0, 2, 2), gColorWhite, 0);
    // Index 9 is the word just behind the 3 x 3 pixels.
    EXPECT_EQ(dest.GetBits()[9], MemoryImage::kGuardWord);
  }
  dest.Clear();
  dest.Blit(&source, 2, 2, IntRect(0, 0, 2, 2), gColorWhite, 0);
  EXPECT_EQ(dest.GetBits()[8] & 0xFF, 0u + (0x01 * 255 / 256));
  dest.Clear();
  dest.Blit(&source, -1, -1, IntRect(0, 0, 2, 2), gColorWhite, 1);
  // Only source (1, 1) lands inside; adding it with white takes the colour over exactly and leaves
  // the alpha at zero.
  EXPECT_EQ(dest.GetBits()[0], 0x00000004u);
}

TEST_F(BlitTest, NothingDrawnFromOtherImagesOrModes) {
  Fill(source, 1, 1, {0xFFFFFFFFu});
  dest.Create(1, 1);
  dest.CommitBits();
  const int32_t counter = dest.GetChangeCounter();
  Image plain;
  dest.Blit(&plain, 0, 0, IntRect(0, 0, 1, 1), gColorWhite, 0);
  dest.Blit(nullptr, 0, 0, IntRect(0, 0, 1, 1), gColorWhite, 0);
  dest.Blit(&source, 0, 0, IntRect(0, 0, 1, 1), gColorWhite, 2);
  EXPECT_EQ(dest.GetChangeCounter(), counter);
  EXPECT_EQ(dest.GetBits()[0], 0u);
}

}  // namespace
}  // namespace Orvo
