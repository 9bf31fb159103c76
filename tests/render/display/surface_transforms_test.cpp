// Matrix blits and triangle lists on a display image's surface go to the
// software rasteriser with the locked surface's own pixels, pitch and format;
// and a scene fitted to a window whose size is not the game's draws there
// with every filler variant exactly as with the plain fillers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "display_fixture.h"
#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/TriangleRasterizer.h"

namespace Orvo::test {
namespace {

// One call as the rasteriser received it. The vertices are copied, since the caller's array need
// not outlive the call; bits and texture are kept as addresses, only to be compared.
struct StripCall {
  std::vector<TexVertex> vertices;
  void* bits;
  MemoryImage* texture;
  IntRect clip;
  int32_t pitch;
  int32_t format;
};
// At namespace scope because the recorder is installed as a plain function pointer and has nowhere
// else to keep its calls.
std::vector<StripCall> gStrips;

// Stands in for the rasteriser and draws nothing, so the surface's pixels stay as they were. Its
// parameters must match the rasteriser's signature, even the ones it ignores.
void RecordStrip(const TexVertex* vertices, void* bits, int32_t count, MemoryImage* texture, const RgbaColor&,
                 const IntRect& clip, int32_t pitch, int32_t format, bool, bool, const DrawnRows&) {
  gStrips.push_back({std::vector<TexVertex>(vertices, vertices + count), bits, texture, clip, pitch, format});
}

// Puts the recorder in place for each test and takes it out afterwards. The hook is global, so
// without TearDown later tests would go on recording instead of drawing.
class SurfaceTransforms : public ::testing::Test {
 protected:
  void SetUp() override {
    gStrips.clear();
    SetTriangleRasterizer(&RecordStrip);
  }
  void TearDown() override { SetTriangleRasterizer(nullptr); }
};

// A surface format beside the format code and pixel size that the rasteriser should be told for
// it.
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

    // Each format starts from an empty list, so that indices 0 and 1 below are this round's blit
    // and triangle.
    gStrips.clear();
    dest.BlitMatrix(&source, 10, 5, Matrix3x3(), IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(0, 0, 4, 2), false);
    const TexVertex triangle[3] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {0, 4, 0, 1}};
    dest.DrawTriangles(&source, triangle, 1, IntRect(0, 0, 16, 8), gColorWhite, 0, 0, 0, false);

    ASSERT_EQ(gStrips.size(), 2u);
    platform::DisplaySurface* surface = dest.PeekSurface();
    ASSERT_NE(surface, nullptr);
    // Locking again gives the address and pitch to compare with, and succeeds only if both draws
    // released their own lock. The pixels are not touched after Unlock; only the pointer's value
    // is used.
    platform::SurfaceLock lock;
    ASSERT_EQ(surface->Lock(lock), platform::kDisplayOk) << "the drawing left the surface unlocked";
    surface->Unlock();
    for (const StripCall& strip : gStrips) {
      EXPECT_EQ(strip.bits, lock.mBits);
      EXPECT_EQ(strip.pitch, lock.mPitch);
      // Rows may be padded, so the width gives only a lower bound: 16 pixels take 64 bytes at 32
      // bits and 32 bytes at 16.
      EXPECT_GE(strip.pitch, 16 * c.bytesPerPixel);
      EXPECT_EQ(strip.format, c.code);
      EXPECT_EQ(strip.texture, &source);
    }
    EXPECT_EQ(gStrips[0].vertices.size(), 4u);
    // The 4-wide source is centred on x = 10, so its left edge is 10 - 2 = 8, and the half-pixel
    // shift makes it 7.5.
    EXPECT_FLOAT_EQ(gStrips[0].vertices[0].x, 7.5f);
    EXPECT_EQ(gStrips[1].vertices.size(), 3u);
    EXPECT_TRUE(source.IsDrawn());
  }
}

// While the test holds the lock, the blit cannot get at the pixels; it must then give up before it
// calls the rasteriser.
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

// ---- a scene fitted to the window, through the real fillers ----------------

constexpr int32_t kWindowWidth = 80, kWindowHeight = 48;
constexpr int32_t kGameWidth = 40, kGameHeight = 30;

// How the game's screen meets the window: scaled by (sx, sy), its corner at
// (left, top), drawn inside the clip (none: the whole window).
struct WindowFit {
  const char* kind;
  float sx, sy;
  float left, top;
  bool clipped;
};

// Letterboxed: one scale, the screen centred and clipped to its box (the
// bars stay as they were). Stretched: another scale across than down.
std::vector<WindowFit> WindowFits() {
  // At scale 1.6 the screen is 64 x 48 and its corner (8, 0). At 2 it is 80 x 60, taller than the
  // window, so its top is -6 and the clip starts above the surface. The stretched width stops at
  // scale 2, where 40 columns fill all 80.
  std::vector<WindowFit> fits;
  for (const float s : {0.5f, 0.75f, 1.0f, 1.25f, 1.6f, 2.0f}) {
    fits.push_back({"letterboxed", s, s, (kWindowWidth - kGameWidth * s) / 2, (kWindowHeight - kGameHeight * s) / 2,
                    true});
    fits.push_back({"stretched", std::min(2.0f, s * 1.25f), s, 0, 0, false});
  }
  return fits;
}

// The same seed gives the same texels, which keeps separate draws comparable. Unless opaque, about
// one texel in four picks a new alpha, with equal chances of clear, opaque and random, and the
// texels after it keep that alpha.
std::vector<uint32_t> SceneTexels(int32_t w, int32_t h, bool opaque, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
  uint32_t alpha = 255;
  for (uint32_t& p : bits) {
    if (!opaque && rng() % 4 == 0) alpha = rng() % 3 == 0 ? 0u : (rng() % 2 == 0 ? 255u : rng() % 256);
    p = alpha << 24 | (rng() & 0xFFFFFFu);
  }
  return bits;
}

// The game screen's frame as the scene draws it (each picture a quad through
// the scene's matrix): an opaque background, sprites with and without a tint,
// additive glows and a soft panel; returns the window's pixels.
std::vector<uint32_t> DrawFittedScene(const platform::SurfaceFormat& format, const WindowFit& fit) {
  // The device, images and surface are built anew on each call, so two calls with the same
  // arguments can differ only through the filler table in force.
  DisplayFixture f(format, kWindowWidth, kWindowHeight);
  EXPECT_EQ(f.Start(), RESULT_OK);
  DDImage window(f.driver.get());
  const std::vector<uint32_t> bars(static_cast<size_t>(kWindowWidth) * kWindowHeight, 0xFF203040u);
  window.SetBits(bars.data(), kWindowWidth, kWindowHeight, true);
  EXPECT_TRUE(window.GenerateSurface());
  MemoryImage background, sprite, glow, panel;
  const std::vector<uint32_t> backgroundBits = SceneTexels(kGameWidth, kGameHeight, true, 1);
  const std::vector<uint32_t> spriteBits = SceneTexels(11, 8, false, 2);
  const std::vector<uint32_t> glowBits = SceneTexels(6, 6, false, 3);
  const std::vector<uint32_t> panelBits = SceneTexels(kGameWidth, 7, false, 4);
  background.SetBits(backgroundBits.data(), kGameWidth, kGameHeight, true);
  sprite.SetBits(spriteBits.data(), 11, 8, true);
  glow.SetBits(glowBits.data(), 6, 6, true);
  panel.SetBits(panelBits.data(), kGameWidth, 7, true);

  Graphics g(&window);
  if (fit.clipped) {
    // The casts drop fractions: at scale 0.5 the top 16.5 becomes 16 and the height stays 15, so
    // the clip covers rows 16 to 30.
    g.SetClipRect(static_cast<int32_t>(fit.left), static_cast<int32_t>(fit.top),
                  static_cast<int32_t>(kGameWidth * fit.sx), static_cast<int32_t>(kGameHeight * fit.sy));
  }
  const auto draw = [&](MemoryImage* image, float x, float y) {
    const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    // The quad is centred on the origin, so the matrix has to move it to the picture's scaled
    // centre. The 11 x 8 sprite at (3, 2), at scale 2 with no offset, gets its centre at (17, 12)
    // and its left edge at 17 - 11 = 6, which is 3 * 2.
    SceneQuad quad;
    quad.SetCentered(w, h);
    Matrix3x3 m;
    m.m[0][0] = fit.sx;
    m.m[1][1] = fit.sy;
    m.m[0][2] = fit.left + (x + w / 2) * fit.sx;
    m.m[1][2] = fit.top + (y + h / 2) * fit.sy;
    g.DrawImageTransformed(image, quad, m, IntRect(0, 0, image->GetWidth(), image->GetHeight()));
  };
  g.SetColor(gColorWhite);
  g.SetDrawMode(0);
  draw(&background, 0, 0);
  draw(&sprite, 3, 2);
  // Fractional positions make the texture sampling start between texels.
  draw(&sprite, 27.5f, 14.25f);
  g.SetColorizeImages(true);
  g.SetColor(RgbaColor(255, 200, 140, 200));
  draw(&sprite, 12.3f, 19.6f);
  g.SetColorizeImages(false);
  g.SetColor(gColorWhite);
  g.SetDrawMode(1);
  for (int i = 0; i < 5; ++i) draw(&glow, 4.0f + 7.1f * static_cast<float>(i), 9.0f + static_cast<float>(i % 3));
  g.SetDrawMode(0);
  draw(&panel, 0, kGameHeight - 7);

  std::vector<uint32_t> pixels;
  // Row by row, so pixel (x, y) is at y * kWindowWidth + x; the test turns an index back into a
  // position that way.
  for (int32_t y = 0; y < kWindowHeight; ++y)
    for (int32_t x = 0; x < kWindowWidth; ++x) pixels.push_back(window.PeekSurface()->ReadPixel(x, y));
  return pixels;
}

TEST(SurfaceTransformsFitted, ScenesFittedToTheWindowDrawAsWithThePlainFillers) {
  InitTriangleFillers();
  const platform::SurfaceFormat formats[] = {platform::SurfaceFormat::Xrgb8888(), platform::SurfaceFormat::Rgb565(),
                                             platform::SurfaceFormat::Rgb555()};
  for (const platform::SurfaceFormat& format : formats) {
    for (const WindowFit& fit : WindowFits()) {
      SCOPED_TRACE(testing::Message() << format.mBitCount << "-bit format, " << fit.kind << " " << fit.sx << " x "
                                      << fit.sy);
      // The filler table is global, so the reference must be drawn before another variant replaces
      // the plain one.
      FillTriangleTable(RasterIsa::kPlain);
      const std::vector<uint32_t> plain = DrawFittedScene(format, fit);
      // The scene is drawn: most of the screen's box differs from the bars.
      const uint32_t bar = plain[0];
      const size_t drawn = static_cast<size_t>(std::count_if(plain.begin(), plain.end(), [&](uint32_t p) { return p != bar; }));
      // Guards against two empty pictures agreeing. At scale 0.5 the box has 20 x 15 = 300 pixels,
      // and more than 150 must differ.
      EXPECT_GT(drawn, static_cast<size_t>(kGameWidth * fit.sx * kGameHeight * fit.sy / 2));
      for (const RasterIsa isa : {RasterIsa::kSse2, RasterIsa::kSse41, RasterIsa::kAvx2}) {
        if (!RasterIsaAvailable(isa)) continue;
        FillTriangleTable(isa);
        const std::vector<uint32_t> fast = DrawFittedScene(format, fit);
        // Both vectors hold one window of pixels, so the walk cannot run past the second. Only the
        // first difference is reported: index 1000 is pixel (40, 12).
        const auto differs = std::mismatch(plain.begin(), plain.end(), fast.begin());
        if (differs.first != plain.end()) {
          const auto at = differs.first - plain.begin();
          ADD_FAILURE() << RasterIsaName(isa) << ": pixel (" << at % kWindowWidth << ", " << at / kWindowWidth
                        << ") is " << std::hex << *differs.second << ", the plain fillers draw " << *differs.first;
        }
      }
    }
  }
  // Both settings outlast the test; without this, later tests would draw with the last variant
  // tried here.
  FillTriangleTable();
  SetTriangleRasterizer(nullptr);
}

}  // namespace
}  // namespace Orvo::test
