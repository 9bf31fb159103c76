// A whole frame through the 3D path, started the way the program starts it
// with automatic 3D: the hardware test passes and the drawing context draws
// a polygon, two-texture triangles and transformed images.
//
// SILVA_D3D_SHOT=<file.png> saves the presented frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/math/Transform2D.h"
#include "d3d_fixture.h"
#include "render/graphics/Graphics.h"
#include "render/image/files/ImageLib.h"

namespace Orvo::test {
namespace {

TEST(D3DFrame, AutomaticThreeDDrawsAPolygonAndTwoTextures) {
  D3DFixture f(platform::SurfaceFormat::Xrgb8888(), 320, 240);
  f.services.mAutoEnable3D = true;
  ASSERT_EQ(f.driver->StartDisplay(nullptr, true), RESULT_OK);
  ASSERT_EQ(f.driver->GetHardwareTester()->GetFailureReason(), "");
  ASSERT_EQ(f.driver->GetHardwareTester()->GetWarning(), "");
  ASSERT_TRUE(f.driver->Is3DPath());
  ASSERT_TRUE(f.Screen()->IsOn3DPath());

  auto checker = MakePatternImage(f, 64, 64, [](int32_t x, int32_t y) {
    return ((x / 8 + y / 8) % 2 == 0) ? 0xFFE0B040u : 0xFF2040A0u;
  });
  auto glow = MakePatternImage(f, 32, 32, [](int32_t x, int32_t y) {
    const int32_t dx = x - 16, dy = y - 16;
    const int32_t v = std::max(0, 255 - (dx * dx + dy * dy) * 255 / 256);
    return 0xFF000000u | static_cast<uint32_t>(v << 16 | v << 8 | v);
  });

  Graphics g(f.Screen());
  g.SetColor(RgbaColor(20, 30, 60));
  g.FillRect(0, 0, 320, 240);
  // A 3D polygon: a filled star, half transparent over a bar.
  g.SetColor(RgbaColor(255, 255, 255));
  g.FillRect(0, 100, 320, 16);
  FloatPoint star[10];
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2 == 0) ? 50.0 : 20.0;
    const double a = std::numbers::pi * i / 5.0 - std::numbers::pi / 2;
    star[i] = {static_cast<float>(80 + r * std::cos(a)), static_cast<float>(100 + r * std::sin(a))};
  }
  const FloatPoint fan[12] = {{80, 100}, star[0], star[1], star[2], star[3], star[4],
                              star[5],   star[6], star[7], star[8], star[9], star[0]};
  g.SetColor(RgbaColor(255, 60, 40, 200));
  g.FillPolygon3D(fan, 12);
  // Two textures: the checker modulated by the glow on a quad of triangles.
  const TwoTextureVertex quad[6] = {
      {170, 40, 0, 0, 0xFFFFFFFFu, 0, 0, 0},   {300, 40, 1, 0, 0xFFFFFFFFu, 0, 1, 0},
      {170, 170, 0, 1, 0xFFFFFFFFu, 0, 0, 1},  {300, 40, 1, 0, 0xFFFFFFFFu, 0, 1, 0},
      {300, 170, 1, 1, 0xFFFFFFFFu, 0, 1, 1},  {170, 170, 0, 1, 0xFFFFFFFFu, 0, 0, 1}};
  g.DrawTrianglesTwoTextures(checker.get(), quad, 2, glow.get(), 2);
  // Transformed images.
  Transform2D m;
  m.Rotate(0.5f);
  g.DrawImageMatrix(checker.get(), m, IntRect(0, 0, 64, 64), 60, 190);
  g.DrawImage(glow.get(), 270, 200);

  ASSERT_TRUE(f.driver->Present(nullptr));
  EXPECT_EQ(gLast3DError, "");
  EXPECT_TRUE(f.driver->Is3DPath());
  const auto& frame = f.presenter.GetPixels();
  ASSERT_EQ(frame.size(), 320u * 240u);
  auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)] & 0xFFFFFFu; };
  EXPECT_EQ(at(5, 5), 0x141E3Cu);
  // The star's centre: red at alpha 200 over the white bar.
  EXPECT_EQ(at(80, 104), 0xFF6656u);
  // Two textures: the glow is brightest at the quad's centre, dark at its corner.
  const uint32_t centre = at(235, 105), corner = at(172, 42);
  EXPECT_GT(centre & 0xFF, 0x60u);
  EXPECT_LT(corner & 0xFF, 0x10u);
  EXPECT_EQ(at(286, 216), 0xFFFFFFu) << "the glow image's centre";

  if (const char* path = std::getenv("SILVA_D3D_SHOT"); path != nullptr && *path != 0) {
    auto shot = ImageLib::Image::Create(320, 240);
    ASSERT_NE(shot, nullptr);
    std::copy(frame.begin(), frame.end(), shot->GetBits());
    EXPECT_TRUE(ImageLib::WritePngFile(path, *shot));
  }
}

}  // namespace
}  // namespace Orvo::test
