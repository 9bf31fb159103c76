// Coverage of the triangle walk and the two texel reads.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "raster/FixedPoint.h"
#include "raster/SpanFetch.h"
#include "raster/TargetFormats.h"
#include "raster/TexelSampling.h"
#include "tests/raster/RasterTestUtil.h"

namespace Orvo {
namespace {

using test::Px;

// Pixels written by the plain nearest member (texel 0 everywhere) into a
// 12 x 12 ARGB image of zeros.
std::set<std::pair<int, int>> Covered(const RasterVertex (&v)[3]) {
  // The table gTriangleFillers must be set up before an entry is called, so each test that draws
  // does this first.
  InitTriangleFillers();
  std::vector<uint32_t> image(12 * 12, 0);
  // The texel has nonzero colour bits, so a written pixel stands out from the zero background even
  // if its alpha byte is 0.
  const uint32_t texel = 0x00123456;
  const RasterTexture texture{&texel, 1, 1};
  gTriangleFillers[0x10](v, image.data(), 12 * 4, texture, RasterColor{255, 255, 255, 255}, kAllRasterRows);
  std::set<std::pair<int, int>> covered;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 12; ++c) {
      if (image[static_cast<size_t>(r * 12 + c)] != 0) covered.insert({c, r});
    }
  }
  return covered;
}

RasterVertex At(double x, double y) { return RasterVertex{Px(x), Px(y), 0, 0, 0, 0, 0, 0}; }

// Builds the expected set for Covered. Entry r of the list is row r and both its columns are
// inclusive: {1, 3} in entry 1 gives (1, 1), (2, 1) and (3, 1), stored as (column, row).
std::set<std::pair<int, int>> Rows(const std::vector<std::pair<int, int>>& rowColumns) {
  // (row, first column, last column) packed as pairs per row index.
  std::set<std::pair<int, int>> out;
  for (size_t r = 0; r < rowColumns.size(); ++r) {
    for (int c = rowColumns[r].first; c <= rowColumns[r].second; ++c) out.insert({c, static_cast<int>(r)});
  }
  return out;
}

TEST(TriangleWalk, TopAndLeftEdgesInclusiveBottomAndRightExclusive) {
  // The slanted edge is x + y = 4, so row r stops before column 4 - r: row 1 fills columns 0 to 2.
  // Row 4 touches only the bottom vertex and is excluded.
  const RasterVertex lowerLeft[3] = {At(0, 0), At(4, 0), At(0, 4)};
  EXPECT_EQ(Covered(lowerLeft), Rows({{0, 3}, {0, 2}, {0, 1}, {0, 0}}));
  // Now the slanted edge x = y is the left one and counts as inside: row 2 starts at column 2 and
  // ends at 3, before the right edge at 4.
  const RasterVertex upperRight[3] = {At(0, 0), At(4, 0), At(4, 4)};
  EXPECT_EQ(Covered(upperRight), Rows({{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  // Any input order gives the same pixels.
  const RasterVertex shuffled[3] = {At(0, 4), At(0, 0), At(4, 0)};
  EXPECT_EQ(Covered(shuffled), Covered(lowerLeft));
}

TEST(TriangleWalk, DegenerateTrianglesWriteNothing) {
  // This triangle has an area, but a row r is drawn only when top <= r < bottom, and no whole
  // number satisfies 1.25 <= r < 2.0.
  const RasterVertex sameRow[3] = {At(0, 1.25), At(4, 1.5), At(2, 2.0)};
  EXPECT_TRUE(Covered(sameRow).empty());
  // All three vertices lie on x = y, so the left and right edges coincide and each row's span is
  // empty.
  const RasterVertex middleOnLongEdge[3] = {At(0, 0), At(2, 2), At(4, 4)};
  EXPECT_TRUE(Covered(middleOnLongEdge).empty());
}

TEST(TriangleWalk, SpanEdgesOnPixelPositions) {
  // Left edge exactly on column 2 includes it, right edge on column 6 excludes it.
  const RasterVertex v[3] = {At(2, 0), At(6, 0), At(2, 3)};
  const auto covered = Covered(v);
  EXPECT_TRUE(covered.count({2, 0}));
  EXPECT_FALSE(covered.count({6, 0}));
  EXPECT_TRUE(covered.count({5, 0}));
}

TEST(TriangleWalk, VerticesAreNeverChanged) {
  InitTriangleFillers();
  std::vector<uint32_t> image(16 * 16, 0);
  const uint32_t texel = 0x80FFFFFF;
  const RasterTexture texture{&texel, 1, 1};
  // Colours and alpha are 16.16, so 0xFF0000 is 255 and 0x800000 is 128. They differ between the
  // vertices, which gives the fillers real gradients to step.
  RasterVertex v[3] = {{Px(1), Px(1), 0xFF0000, 0xFF0000, 0x800000, 0, 0x8000, 0x8000},
                       {Px(9), Px(2), 0x800000, 0, 0xFF0000, 0, 0x8000, 0x8000},
                       {Px(4), Px(9), 0xFF0000, 0, 0, 0xFF0000, 0x8000, 0x8000}};
  const RasterVertex copy[3] = {v[0], v[1], v[2]};
  // Runs each filled slot of the table, whatever its pixel format. The image is only scratch
  // space: results pile up in it and are not checked.
  for (uint32_t index = 0; index < kFillerCount; ++index) {
    if (gTriangleFillers[index] == nullptr) continue;
    gTriangleFillers[index](v, image.data(), 16 * 4, texture, RasterColor{128, 200, 100, 50}, kAllRasterRows);
    // ASSERT stops at the first filler that alters a vertex; going on would hand the altered
    // vertices to the fillers after it.
    ASSERT_EQ(std::memcmp(v, copy, sizeof v), 0) << "filler " << index;
  }
}

TEST(TriangleWalk, SixteenBitRowsFollowTheEvenPitch) {
  InitTriangleFillers();
  // Pitch 1281 bytes: rows are 640 words (1280 bytes) apart.
  std::vector<uint16_t> image(640 * 12 + 8, 0);
  const RasterVertex v[3] = {{Px(2), Px(7), 0xFF0000, 0xFF0000, 0, 0, 0, 0},
                             {Px(5), Px(7), 0xFF0000, 0xFF0000, 0, 0, 0, 0},
                             {Px(2), Px(10), 0xFF0000, 0xFF0000, 0, 0, 0, 0}};
  const RasterTexture none{nullptr, 0, 0};
  gTriangleFillers[0x64](v, image.data(), 1281, none, RasterColor{255, 255, 255, 255}, kAllRasterRows);
  std::set<size_t> written;
  for (size_t i = 0; i < image.size(); ++i) {
    if (image[i] != 0) written.insert(i);
  }
  // The slanted edge is x + y = 12, so row y covers columns 2 to 11 - y: three pixels in row 7,
  // two in row 8, one in row 9.
  const std::set<size_t> expected = {7 * 640 + 2, 7 * 640 + 3, 7 * 640 + 4, 8 * 640 + 2, 8 * 640 + 3, 9 * 640 + 2};
  EXPECT_EQ(written, expected);
  // Full red in a 5-5-5 layout is bits 10 to 14; the top bit stays clear.
  EXPECT_EQ(image[7 * 640 + 2], 0x7C00);
}

TEST(TriangleWalk, SliversWithUnsteppableEdgesStayInsideTheirXRange) {
  InitTriangleFillers();
  // A vertical extent of 1/65536 pixel with a 600-pixel run: the slope does
  // not fit 16.16, yet nothing may land outside columns 10..610.
  std::vector<uint32_t> image(640 * 4, 0);
  // The y values are one 16.16 unit apart around row 1, so row 1 is the only one between top and
  // bottom. Covering 600 pixels in one unit means 600 * 65536 pixels per row, far above the 32767
  // that 16.16 can hold.
  const RasterVertex v[3] = {{Px(10), Px(1) - 1, 0, 0, 0, 0, 0, 0},
                             {Px(610), Px(1), 0, 0, 0, 0, 0, 0},
                             {Px(300), Px(1) + 1, 0, 0, 0, 0, 0, 0}};
  const uint32_t texel = 0xFFFFFFFF;
  gTriangleFillers[0x10](v, image.data(), 640 * 4, RasterTexture{&texel, 1, 1}, RasterColor{255, 255, 255, 255},
                         kAllRasterRows);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 640; ++c) {
      if (image[static_cast<size_t>(r * 640 + c)] != 0) {
        EXPECT_EQ(r, 1);
        EXPECT_GE(c, 10);
        EXPECT_LT(c, 610);
      }
    }
  }
}

TEST(TexelSampling, FixedFloorRoundsTowardMinusInfinity) {
  // -0.5 must become -1; cutting toward zero would give 0.
  EXPECT_EQ(FixedFloor(-0x8000), -0x10000);
  EXPECT_EQ(FixedFloor(0), 0);
  EXPECT_EQ(FixedFloor(0x18000), 0x10000);
}

TEST(TexelSampling, NearestReadsZeroOutsideTheTexels) {
  const uint32_t texels[4] = {1, 2, 3, 4};
  // Rows are 2 texels wide and 4 texels exist in all. The bound applies to the index row * 2 +
  // column, not to the column alone.
  const RasterTexture t{texels, 2, 4};
  EXPECT_EQ(NearestTexel(t, 0x18000, 0x18000), 4u);
  EXPECT_EQ(NearestTexel(t, 0x28000, 0), 3u);           // column 2 of row 0 runs into row 1
  EXPECT_EQ(NearestTexel(t, 0xFFFFFF00u, 0), 0u);       // slightly negative u: column 65535
  EXPECT_EQ(NearestTexel(t, 0, 0x20000), 0u);           // past the last row
}

TEST(TexelSampling, BilinearWeightsAndDarkening) {
  const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  const RasterTexture t{white, 2, 4};
  // The sample sits exactly on texel 0, yet truncation costs a step twice: alpha comes to 254, and
  // colour to (255 * 254) >> 8 = 253, or 0xFD.
  BilinearResult centre = BilinearSample(t, 0x8000, 0x8000);
  EXPECT_EQ(centre.alpha, 254u);
  EXPECT_EQ(centre.color, 0xFDFDFDu);
  // Four texels share equally. A quarter of 255 is cut from 63.75 to 63, so alpha is 4 * 63 = 252
  // and colour (255 * 252) >> 8 = 251, or 0xFB.
  BilinearResult between = BilinearSample(t, 0x10000, 0x10000);
  EXPECT_EQ(between.alpha, 252u);
  EXPECT_EQ(between.color, 0xFBFBFBu);

  const uint32_t blackWhite[2] = {0xFF000000, 0xFFFFFFFF};
  const RasterTexture bw{blackWhite, 2, 2};
  BilinearResult half = BilinearSample(bw, 0x10000, 0x8000);
  EXPECT_EQ(half.alpha, 254u);
  EXPECT_EQ(half.color, 0x7E7E7Eu);

  // u' = 0: the right-hand column gets no weight.
  const BilinearWeights w = MakeBilinearWeights(0, 0);
  EXPECT_EQ(w.w01, 0u);
  EXPECT_EQ(w.w11, 0u);
  // u = 0x4000: the left pair is the previous row's last texel, the right
  // pair texel 0 of the row, with wu = 0xC001.
  const uint32_t rows[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  const RasterTexture r{rows, 2, 4};
  const BilinearResult left = BilinearSample(r, 0x4000, 0x18000);
  const BilinearWeights lw = MakeBilinearWeights(0xFFFFC000u, 0x10000);
  EXPECT_EQ(lw.w01, (0xC001u * 0xFFFFu) >> 16);
  // The right weight is 0xC000 after the shift, which scales to 191, so red comes out as (255 *
  // 191) >> 8 = 190.
  const uint32_t wLeft = (lw.w00 * 255) >> 16, wRight = (lw.w01 * 255) >> 16;
  EXPECT_EQ(left.alpha, wLeft + wRight);
  EXPECT_EQ(left.color, ((0xFFu * wRight) >> 8) << 16 | ((0xFFu * wLeft) >> 8) << 8);
}

TEST(TexelSampling, ALinearRunInsideMatchesEveryPixel) {
  // The run found by LinearRangeInside must be exactly the pixels inside.
  uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 32);
  };
  for (int trial = 0; trial < 20000; ++trial) {
    const uint32_t start = next() >> (next() % 32);
    // Multiplying by ~0u negates the step in 32-bit arithmetic. A step of 0 keeps the coordinate
    // constant, so the range must then be all pixels or none.
    const uint32_t step = (next() % 3 == 0) ? 0 : (next() >> (8 + next() % 24)) * ((next() & 1) ? 1u : ~0u);
    const int32_t count = static_cast<int32_t>(next() % 300) + 1;
    const int64_t limit = static_cast<int64_t>(next() % 70) << 16;
    const PixelRange range = LinearRangeInside(start, step, count, limit);
    for (int32_t i = 0; i < count; ++i) {
      // Worked out in 64 bits because start + i * step can leave the 32-bit range; a wrapped value
      // could look as if it were inside.
      const int64_t exact = int64_t{static_cast<int32_t>(start)} + int64_t{i} * static_cast<int32_t>(step);
      const bool inside = exact >= 0 && exact < limit;
      ASSERT_EQ(inside, i >= range.begin && i < range.end) << trial << " " << i;
      if (inside) {
        ASSERT_EQ(static_cast<uint32_t>(exact), start + step * static_cast<uint32_t>(i));
      }
    }
  }
}

TEST(ArgbBlend, CoverageReciprocalsDivideExactly) {
  // Exhaustive over both ranges, so the result is proven only for coverage 1 to 256 and n below
  // 131072.
  for (uint32_t coverage = 1; coverage <= 256; ++coverage) {
    for (uint32_t n = 0; n < (1u << 17); ++n) {
      ASSERT_EQ(DivideByCoverage(n, coverage), n / coverage) << n << " / " << coverage;
    }
  }
}

}  // namespace
}  // namespace Orvo
