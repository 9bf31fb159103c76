#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Orvo
