#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "memory_image_fake_services.h"
#include "raster/Raster.h"
#include "render/image/TriangleRasterizer.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;

// With the real rasteriser installed.
class RasterizedTest : public ::testing::Test {
 protected:
  void SetUp() override { InitTriangleFillers(); }
  void TearDown() override { SetTriangleRasterizer(nullptr); }
  FakeImageServices services;
  MemoryImage dest{&services};
  MemoryImage source{&services};
};

TEST_F(RasterizedTest, IdentityMatrixBlitCopiesOntoWholePixels) {
  source.Create(4, 4);
  for (uint32_t i = 0; i < 16; ++i) source.GetBits()[i] = 0xFF000000u | (i * 0x0F0F0F);
  source.BitsChanged();
  dest.Create(8, 8);
  // The quad is centred on the origin and moved by half a pixel: placed at
  // (4.5, 4.5) it covers pixels 2 to 5.
  dest.BlitMatrix(&source, 4.5f, 4.5f, Matrix3x3(), IntRect(0, 0, 8, 8), gColorWhite, 0, IntRect(0, 0, 4, 4), false);
  int drawn = 0;
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const uint32_t p = dest.GetBits()[y * 8 + x];
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      if (!inside) {
        EXPECT_EQ(p, 0u) << x << "," << y;
      }
      drawn += p != 0;
    }
  }
  EXPECT_GT(drawn, 8);
  EXPECT_EQ(dest.GetBits()[64], MemoryImage::kGuardWord);
}

TEST_F(RasterizedTest, TrianglesAndMatrixBlitsStayInsideTheImage) {
  source.Create(3, 3);
  std::fill_n(source.GetBits(), 9, 0xFFFFFFFFu);
  source.BitsChanged();
  dest.Create(5, 5);
  Matrix3x3 big;
  big.m[0][0] = 40;
  big.m[1][1] = -30;
  big.m[0][1] = 7;
  dest.BlitMatrix(&source, 2, 2, big, IntRect(-100, -100, 1000, 1000), gColorWhite, 0, IntRect(-1, -1, 5, 5), true);
  const TexVertex triangles[3] = {{-50, -50, 0, 0}, {80, 0, 1, 0}, {0, 90, 0, 1, 0x80FF0000u}};
  dest.DrawTriangles(&source, triangles, 1, IntRect(-10, -10, 100, 100), gColorWhite, 0, 1, 1, true);
  EXPECT_EQ(dest.GetBits()[25], MemoryImage::kGuardWord);
  EXPECT_NE(dest.GetBits()[12], 0u);
}

// A triangle list whose triangles pair up as the halves of quads, (A, B, C)
// then (B, D, C), is filled a quad at a time: every pixel must be what the
// same triangles give drawn one call each. Cases: turned and unturned quads
// of several sizes, one colour on every corner or colours of their own (and
// one coloured corner, which gives the halves different colour flags), an
// opaque and a translucent texture, an ARGB and an X888 destination, pairs
// followed by a lone triangle, and triangles that only nearly pair.
TEST_F(RasterizedTest, QuadPairsDrawWhatTheirTrianglesDrawOneByOne) {
  struct Case {
    float size, angle;
    uint32_t corners[4];
    bool alphaTexture, opaqueDest;
    int extra;  // 0 none, 1 a lone triangle after, 2 the second half's shared corner moved a little
  };
  const Case cases[] = {
      {8, 0.0f, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, false, true, 0},
      {8, 0.7f, {0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu}, false, true, 0},
      {11, 2.1f, {0xC0FF8040u, 0xC0FF8040u, 0xC0FF8040u, 0xC0FF8040u}, true, true, 1},
      {5, -0.4f, {0x20FFFFFFu, 0x20FFFFFFu, 0x20FFFFFFu, 0x20FFFFFFu}, false, false, 0},
      {23, 1.2f, {0xFF20C040u, 0xC0FF8000u, 0x80FFFFFFu, 0xFF102030u}, true, false, 1},
      {16, 0.3f, {0xFF808080u, 0u, 0u, 0u}, false, true, 0},
      {9, 3.0f, {0xA0FFFFFFu, 0xA0FFFFFFu, 0xA0FFFFFFu, 0xA0FFFFFFu}, true, true, 2},
  };
  source.Create(7, 6);
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 42; ++i) {
      const uint32_t alpha = c.alphaTexture ? (i * 53u) & 0xFFu : 0xFFu;
      source.GetBits()[i] = alpha << 24 | ((i * 0x1F3D5Bu) & 0xFFFFFFu);
    }
    source.BitsChanged();
    std::vector<TexVertex> list;
    for (int q = 0; q < 3; ++q) {
      const float cx = 9.5f + 13.3f * static_cast<float>(q), cy = 12.25f + 4.0f * static_cast<float>(q);
      const float co = std::cos(c.angle + static_cast<float>(q)), si = std::sin(c.angle + static_cast<float>(q));
      const auto corner = [&](float dx, float dy, float u, float v, uint32_t colour) {
        return TexVertex(cx + dx * co - dy * si, cy + dx * si + dy * co, u, v, colour);
      };
      const float h = c.size / 2;
      const TexVertex a = corner(-h, -h, 0, 0, c.corners[0]), b = corner(h, -h, 1, 0, c.corners[1]);
      const TexVertex cc = corner(-h, h, 0, 1, c.corners[2]), d = corner(h, h, 1, 1, c.corners[3]);
      TexVertex shared = b;
      if (c.extra == 2 && q == 1) shared.x += 0.001f;
      list.insert(list.end(), {a, b, cc, shared, d, cc});
    }
    if (c.extra == 1) list.insert(list.end(), {{2, 30, 0, 0}, {30, 28, 1, 0}, {12, 40, 0.5f, 1, 0x90FFFFFFu}});
    const int32_t count = static_cast<int32_t>(list.size() / 3);
    MemoryImage together{&services};
    MemoryImage apart{&services};
    for (MemoryImage* image : {&together, &apart}) {
      image->Create(48, 44);
      for (int32_t i = 0; i < 48 * 44; ++i)
        image->GetBits()[i] = (c.opaqueDest ? 0xFF000000u : (i % 3 == 0 ? 0x40000000u : 0xFF000000u)) |
                              static_cast<uint32_t>(i * 0x010305);
      image->SetAlphaFlags(!c.opaqueDest, !c.opaqueDest);
      image->BitsChanged();
    }
    const IntRect clip(0, 0, 48, 44);
    together.DrawTriangles(&source, list.data(), count, clip, RgbaColor(220, 180, 255, 200), 0, 0.25f, -0.5f, false);
    for (int32_t t = 0; t < count; ++t)
      apart.DrawTriangles(&source, list.data() + 3 * t, 1, clip, RgbaColor(220, 180, 255, 200), 0, 0.25f, -0.5f,
                          false);
    ASSERT_TRUE(std::equal(together.GetBits(), together.GetBits() + 48 * 44 + 1, apart.GetBits()))
        << "size " << c.size << " angle " << c.angle << " corners " << std::hex << c.corners[0];
  }
}

}  // namespace
}  // namespace Orvo
