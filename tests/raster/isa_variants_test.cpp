// The vector variants of the 32-bit fillers against the plain scalar one,
// pixel for pixel, on the draws they speed up: texels one to one with
// pixels along rows of every length and start column (so every vector tail
// and unaligned start is met), over a table of states: filler (copy, blend,
// tinted blend), destination format, destination alpha (opaque, clear,
// mixed) and texture alpha (opaque, clear, soft, thresholds).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace isa_variants_test {

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 20;

struct VariantState {
  uint32_t index;       // filler index
  RasterColor color;
  int destAlpha;        // 0 opaque, 1 clear, 2 mixed
  int textureAlpha;     // 0 opaque, 1 clear, 2 soft, 3 near the thresholds
};

using test::Mix;

std::vector<uint32_t> Texture(int textureAlpha) {
  std::vector<uint32_t> t(static_cast<size_t>(kWidth * kHeight));
  for (size_t i = 0; i < t.size(); ++i) {
    const uint32_t r = Mix(static_cast<uint32_t>(i) + 17u);
    static const uint32_t kThresholds[] = {0, 8, 9, 239, 240, 255};
    uint32_t a = 255;
    if (textureAlpha == 1) a = 0;
    if (textureAlpha == 2) a = (i / 5) % 3 == 0 ? 0 : ((i / 5) % 3 == 1 ? 255 : r >> 24);
    if (textureAlpha == 3) a = kThresholds[(r >> 24) % 6];
    t[i] = a << 24 | (r & 0xFFFFFFu);
  }
  return t;
}

std::vector<uint32_t> Destination(int destAlpha) {
  std::vector<uint32_t> d(static_cast<size_t>(kWidth * kHeight));
  for (size_t i = 0; i < d.size(); ++i) {
    const uint32_t r = Mix(static_cast<uint32_t>(i) * 3u + 1u);
    const uint32_t a = destAlpha == 0 ? 255u : (destAlpha == 1 ? 0u : (r % 4 == 0 ? r >> 24 : 255u));
    d[i] = a << 24 | (r & 0xFFFFFFu);
  }
  return d;
}

// A one-to-one rectangle from column x0 to x1 on row y, drawn as the two
// triangles of a quad.
std::vector<uint32_t> Draw(const VariantState& s, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  const std::vector<uint32_t> texels = Texture(s.textureAlpha);
  std::vector<uint32_t> dest = Destination(s.destAlpha);
  const RasterTexture texture{texels.data(), kWidth, static_cast<uint32_t>(texels.size())};
  auto vertex = [](int32_t x, int32_t y) {
    return RasterVertex{x << 16, y << 16, 255 << 16, 255 << 16, 255 << 16, 255 << 16, (x << 16) + 0x8000,
                        (y << 16) + 0x8000};
  };
  const RasterVertex first[3] = {vertex(x0, y0), vertex(x1, y0), vertex(x0, y1)};
  const RasterVertex second[3] = {vertex(x1, y0), vertex(x1, y1), vertex(x0, y1)};
  gTriangleFillers[s.index](first, dest.data(), kWidth * 4, texture, s.color, kAllRasterRows);
  gTriangleFillers[s.index](second, dest.data(), kWidth * 4, texture, s.color, kAllRasterRows);
  return dest;
}

TEST(RasterVariants, VectorVariantsDrawWhatThePlainOneDraws) {
  InitTriangleFillers();
  test::BestFillersAfterwards restore;
  std::vector<VariantState> states;
  const RasterColor white{255, 255, 255, 255};
  const RasterColor tint{200, 160, 120, 90};
  const RasterColor faint{9, 255, 0, 128};
  for (const uint32_t group : {kFillerGroupArgb, kFillerGroupX888}) {
    for (int destAlpha = 0; destAlpha < 3; ++destAlpha) {
      for (int textureAlpha = 0; textureAlpha < 4; ++textureAlpha) {
        states.push_back({group | kFillerTextured, white, destAlpha, textureAlpha});
        states.push_back({group | kFillerTextured | kFillerBlend, white, destAlpha, textureAlpha});
        for (const RasterColor& c : {tint, faint}) {
          states.push_back({group | kFillerTextured | kFillerBlend | kFillerTint, c, destAlpha, textureAlpha});
        }
      }
    }
  }
  int compared = 0;
  for (const RasterIsa isa : {RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2}) {
    if (!RasterIsaAvailable(isa)) continue;
    for (const VariantState& s : states) {
      for (int32_t x0 = 0; x0 < 9; ++x0) {
        for (int32_t length = 1; length <= 38; length += (length < 18 ? 1 : 5)) {
          const int32_t y0 = x0 % 3, y1 = y0 + 2 + length % 4;
          FillTriangleTable(RasterIsa::kPlain);
          const std::vector<uint32_t> expected = Draw(s, x0, x0 + length, y0, y1);
          FillTriangleTable(isa);
          const std::vector<uint32_t> actual = Draw(s, x0, x0 + length, y0, y1);
          ASSERT_EQ(actual, expected) << RasterIsaName(isa) << " filler 0x" << std::hex << s.index << std::dec
                                      << " dest alpha " << s.destAlpha << " texture alpha " << s.textureAlpha
                                      << " columns " << x0 << ".." << x0 + length;
          ++compared;
        }
      }
    }
  }
  if (compared == 0) GTEST_SKIP() << "no vector variant runs on this processor";
}

}  // namespace isa_variants_test
}  // namespace Orvo
