// Transformed pictures near and beyond the destination's edges: what Graphics
// draws, skipping quads that lie wholly beyond an edge, against every quad
// handed to the image's triangle drawing, byte for byte.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

constexpr int32_t kWidth = 24;
constexpr int32_t kHeight = 20;

void Background(MemoryImage& image) {
  image.Create(kWidth, kHeight);
  image.SetAlphaFlags(false, false);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) image.GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
  image.BitsChanged();
}

// The quad Graphics places for the picture, every triangle handed on.
void DrawUnculled(MemoryImage& dest, MemoryImage& picture, const Matrix3x3& m, const RgbaColor& color, float tx,
                  float ty) {
  const float w = static_cast<float>(picture.GetWidth()), h = static_cast<float>(picture.GetHeight());
  std::array<FloatPoint, 4> c;
  const FloatPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (int k = 0; k < 4; ++k) {
    c[k] = m.TransformPoint(corners[k]);
    c[k].mX -= 0.5f;  // even sizes sit on pixel centres
    c[k].mY -= 0.5f;
  }
  const uint32_t argb = color.ToArgb();
  const TexVertex tl(c[0].mX, c[0].mY, 0, 0, argb), tr(c[1].mX, c[1].mY, 1, 0, argb);
  const TexVertex br(c[2].mX, c[2].mY, 1, 1, argb), bl(c[3].mX, c[3].mY, 0, 1, argb);
  const TexVertex triangles[6] = {tl, tr, bl, tr, br, bl};
  dest.DrawTriangles(&picture, triangles, 2, IntRect(0, 0, kWidth, kHeight), color, 0, tx, ty, false);
}

TEST(EdgeCull, QuadsAroundTheEdgesDrawWhatTheirTrianglesDraw) {
  InitTriangleFillers();
  MemoryImage picture(nullptr);
  picture.Create(8, 8);
  for (int32_t i = 0; i < 64; ++i) picture.GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030507 + 0x405060);
  picture.BitsChanged();
  const RgbaColor color(255, 240, 200, 180);
  // Centres from well beyond each edge to well inside, across both axes,
  // turned and not, with and without a translation of the context.
  int drawn = 0, unchanged = 0;
  for (const float angle : {0.0f, 0.7f}) {
    for (const int32_t translate : {0, -3}) {
      for (float x = -12.0f; x <= kWidth + 12.0f; x += 1.25f) {
        for (float y = -12.0f; y <= kHeight + 12.0f; y += 1.75f) {
          Matrix3x3 m;
          m.SetRotation(angle);
          m.m[0][2] = x;
          m.m[1][2] = y;
          MemoryImage viaGraphics(nullptr), viaTriangles(nullptr);
          Background(viaGraphics);
          Background(viaTriangles);
          {
            Graphics g(&viaGraphics);
            g.Translate(translate, translate);
            SceneQuad quad;
            quad.SetCentered(8, 8);
            g.SetColorizeImages(true);
            g.SetColor(color);
            g.DrawImageTransformed(&picture, quad, m, IntRect(0, 0, 8, 8));
          }
          DrawUnculled(viaTriangles, picture, m, color, static_cast<float>(translate), static_cast<float>(translate));
          const std::vector<uint32_t> a(viaGraphics.GetBits(), viaGraphics.GetBits() + kWidth * kHeight);
          const std::vector<uint32_t> b(viaTriangles.GetBits(), viaTriangles.GetBits() + kWidth * kHeight);
          ASSERT_EQ(a, b) << "centre " << x << ", " << y << " angle " << angle << " translation " << translate;
          MemoryImage untouched(nullptr);
          Background(untouched);
          const bool changed = std::vector<uint32_t>(untouched.GetBits(), untouched.GetBits() + kWidth * kHeight) != a;
          (changed ? drawn : unchanged) += 1;
        }
      }
    }
  }
  // Pictures on the destination and beyond it were both met.
  EXPECT_GT(drawn, 100);
  EXPECT_GT(unchanged, 100);
}

}  // namespace
}  // namespace Orvo
