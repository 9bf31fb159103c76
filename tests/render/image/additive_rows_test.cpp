// The additive blit's four-pixel rows against the per-pixel rule, over every
// mode (white or tinted, weighted by the source alpha or not), row lengths
// that leave every tail, unaligned starts and channels at the clamp; and the
// blit itself reading a palettised source wider than its lookup buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "memory_image_fake_services.h"
#include "render/image/memory/AdditiveRows.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace additive_rows_test {

using testing::FakeImageServices;

// xorshift32, so every run draws the same rows.
struct RowRandom {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // A byte with the edges of the arithmetic well represented.
  uint32_t Channel() {
    static const uint32_t kEdges[] = {0, 1, 127, 128, 129, 254, 255};
    const uint32_t r = Next();
    return r % 3 == 0 ? kEdges[(r >> 8) % 7] : (r >> 16) & 0xFFu;
  }
  uint32_t Pixel() { return Channel() << 24 | Channel() << 16 | Channel() << 8 | Channel(); }
};

AdditiveWeights Weights(bool white, bool hasAlpha, uint32_t r, uint32_t g, uint32_t b) {
  AdditiveWeights w;
  w.white = white;
  w.hasAlpha = hasAlpha;
  w.red = r;
  w.green = g;
  w.blue = b;
  return w;
}

TEST(AdditiveRows, FourPixelRowsMatchThePerPixelRule) {
  const AdditiveWeights states[] = {
      Weights(true, false, 255, 255, 255), Weights(true, true, 255, 255, 255),
      Weights(false, false, 255, 128, 0),  Weights(false, true, 255, 128, 0),
      Weights(false, true, 1, 254, 77),    Weights(false, false, 0, 0, 0),
      Weights(false, true, 255, 255, 255),
  };
  constexpr int32_t kGuard = 4;
  RowRandom rnd{0x9E3779B9u};
  for (const AdditiveWeights& w : states) {
    for (int32_t count = 0; count <= 37; ++count) {
      for (int32_t offset = 0; offset < 4; ++offset) {
        std::vector<uint32_t> source(static_cast<size_t>(count + offset));
        std::vector<uint32_t> dest(static_cast<size_t>(count + offset + kGuard));
        for (uint32_t& p : source) p = rnd.Pixel();
        for (uint32_t& p : dest) p = rnd.Pixel();
        std::vector<uint32_t> expected = dest;
        AddRow(dest.data() + offset, source.data() + offset, count, w);
        AddRowPlain(expected.data() + offset, source.data() + offset, count, w);
        ASSERT_EQ(dest, expected) << "white " << w.white << " alpha " << w.hasAlpha << " k " << w.red << ","
                                  << w.green << "," << w.blue << " count " << count << " offset " << offset;
      }
    }
  }
}

TEST(AdditiveRows, PlainRuleWeightsClampsAndKeepsTheDestinationAlpha) {
  struct Case {
    AdditiveWeights weights;
    uint32_t source, dest, expected;
  };
  const Case cases[] = {
      {Weights(true, false, 255, 255, 255), 0x00204060u, 0x80102030u, 0x80306090u},  // alpha not looked at
      {Weights(true, true, 255, 255, 255), 0x80FF4002u, 0x10000000u, 0x107F2001u},   // s x sa / 256
      {Weights(true, false, 255, 255, 255), 0xFFF0F0F0u, 0xFF202020u, 0xFFFFFFFFu},  // clamps at 255
      {Weights(false, false, 128, 64, 0), 0xFFFF8040u, 0xFF000000u, 0xFF7F2000u},    // s x k / 256
      {Weights(false, true, 128, 255, 255), 0x80FF0000u, 0xFF101010u, 0xFF4F1010u},  // s x k x sa / 65536
  };
  for (const Case& c : cases) {
    uint32_t plain = c.dest, fast[4] = {c.dest, c.dest, c.dest, c.dest};
    const uint32_t sources[4] = {c.source, c.source, c.source, c.source};
    AddRowPlain(&plain, &c.source, 1, c.weights);
    AddRow(fast, sources, 4, c.weights);
    EXPECT_EQ(plain, c.expected) << std::hex << c.source;
    EXPECT_EQ(fast[3], c.expected) << std::hex << c.source;
  }
}

TEST(AdditiveRows, PalettisedSourceWiderThanTheLookupAddsLikeItsBits) {
  FakeImageServices services;
  constexpr int32_t kWidth = 150, kHeight = 3;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Few colours, so the palette holds them exactly; some partial alpha.
    pixels[i] = (i % 7 == 0 ? 0x80000000u : 0xFF000000u) | static_cast<uint32_t>((i * 37) % 11) * 0x00151311u;
  }
  MemoryImage plainSource(&services), paletteSource(&services);
  plainSource.SetBits(pixels.data(), kWidth, kHeight, true);
  paletteSource.SetBits(pixels.data(), kWidth, kHeight, true);
  ASSERT_TRUE(paletteSource.ConvertToPalette());
  ASSERT_EQ(paletteSource.PeekBits(), nullptr);
  for (const RgbaColor& color : {gColorWhite, RgbaColor(200, 100, 50, 180)}) {
    MemoryImage a(&services), b(&services);
    for (MemoryImage* d : {&a, &b}) {
      d->Create(kWidth + 10, kHeight + 2);
      std::fill_n(d->GetBits(), d->GetPixelCount(), 0xFF404040u);
      d->BitsChanged();
    }
    a.Blit(&plainSource, 3, 1, IntRect(2, 0, kWidth - 2, kHeight), color, 1);
    b.Blit(&paletteSource, 3, 1, IntRect(2, 0, kWidth - 2, kHeight), color, 1);
    ASSERT_EQ(std::vector<uint32_t>(a.GetBits(), a.GetBits() + a.GetPixelCount()),
              std::vector<uint32_t>(b.GetBits(), b.GetBits() + b.GetPixelCount()));
    EXPECT_NE(a.GetBits()[1 * (kWidth + 10) + 3], 0xFF404040u);
  }
}

}  // namespace additive_rows_test
}  // namespace Orvo
