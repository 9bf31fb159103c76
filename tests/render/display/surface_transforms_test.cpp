// Matrix blits and triangle lists on a display image's surface go to the
// software rasteriser with the locked surface's own pixels, pitch and format.
#include <gtest/gtest.h>

#include <vector>

#include "core/math/Matrix3x3.h"
#include "display_fixture.h"
#include "render/image/TriangleRasterizer.h"

namespace Orvo::test {
namespace {

struct StripCall {
  std::vector<TexVertex> vertices;
  void* bits;
  MemoryImage* texture;
  IntRect clip;
  int32_t pitch;
  int32_t format;
};
std::vector<StripCall> gStrips;

void RecordStrip(const TexVertex* vertices, void* bits, int32_t count, MemoryImage* texture, const RgbaColor&,
                 const IntRect& clip, int32_t pitch, int32_t format, bool, bool) {
  gStrips.push_back({std::vector<TexVertex>(vertices, vertices + count), bits, texture, clip, pitch, format});
}

class SurfaceTransforms : public ::testing::Test {
 protected:
  void SetUp() override {
    gStrips.clear();
    SetTriangleRasterizer(&RecordStrip);
  }
  void TearDown() override { SetTriangleRasterizer(nullptr); }
};

struct FormatCase {
  platform::SurfaceFormat format;
  int32_t code;
  int32_t bytesPerPixel;
};

TEST_F(SurfaceTransforms, MatrixBlitAndTrianglesDrawIntoTheLockedSurface) {
  const FormatCase cases[] = {{platform::SurfaceFormat::Xrgb8888(), 0x888, 4},
                              {platform::SurfaceFormat::Rgb565(), 0x565, 2},
                              {platform::SurfaceFormat::Rgb555(), 0x555, 2}};
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.code);
    DisplayFixture f(c.format);
    ASSERT_EQ(f.Start(), RESULT_OK);
    DDImage dest(f.driver.get());
    std::vector<uint32_t> black(16 * 8, 0xFF000000u);
    dest.SetBits(black.data(), 16, 8, true);
    ASSERT_TRUE(dest.GenerateSurface());
    MemoryImage source;
    std::vector<uint32_t> texels(4 * 2, 0xFF336699u);
    source.SetBits(texels.data(), 4, 2, true);

    gStrips.clear();
    dest.BlitMatrix(&source, 10, 5, Matrix3x3(), IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(0, 0, 4, 2), false);
    const TexVertex triangle[3] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {0, 4, 0, 1}};
    dest.DrawTriangles(&source, triangle, 1, IntRect(0, 0, 16, 8), gColorWhite, 0, 0, 0, false);

    ASSERT_EQ(gStrips.size(), 2u);
    platform::DisplaySurface* surface = dest.PeekSurface();
    ASSERT_NE(surface, nullptr);
    platform::SurfaceLock lock;
    ASSERT_EQ(surface->Lock(lock), platform::kDisplayOk) << "the drawing left the surface unlocked";
    surface->Unlock();
    for (const StripCall& strip : gStrips) {
      EXPECT_EQ(strip.bits, lock.mBits);
      EXPECT_EQ(strip.pitch, lock.mPitch);
      EXPECT_GE(strip.pitch, 16 * c.bytesPerPixel);
      EXPECT_EQ(strip.format, c.code);
      EXPECT_EQ(strip.texture, &source);
    }
    EXPECT_EQ(gStrips[0].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(gStrips[0].vertices[0].x, 7.5f);
    EXPECT_EQ(gStrips[1].vertices.size(), 3u);
    EXPECT_TRUE(source.IsDrawn());
  }
}

TEST_F(SurfaceTransforms, LockedSurfaceDrawsNothing) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  DDImage dest(f.driver.get());
  std::vector<uint32_t> black(8 * 8, 0xFF000000u);
  dest.SetBits(black.data(), 8, 8, true);
  ASSERT_TRUE(dest.GenerateSurface());
  MemoryImage source;
  std::vector<uint32_t> texels(4, 0xFFFFFFFFu);
  source.SetBits(texels.data(), 2, 2, true);
  platform::SurfaceLock held;
  ASSERT_EQ(dest.PeekSurface()->Lock(held), platform::kDisplayOk);
  dest.BlitMatrix(&source, 4, 4, Matrix3x3(), IntRect(0, 0, 8, 8), gColorWhite, 0, IntRect(0, 0, 2, 2), false);
  EXPECT_TRUE(gStrips.empty());
  dest.PeekSurface()->Unlock();
}

}  // namespace
}  // namespace Orvo::test
