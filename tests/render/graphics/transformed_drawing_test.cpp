/*
 * Checks transformed images, triangle clipping and polygon fills by the geometry they emit rather
 * than by painted pixels. Image tests read the vertices that Graphics passes to a recording image,
 * the fill test reads the fan that reaches a fake 3D path, and clip tests call
 * ClipTriangleToClipRect with their own output array. The 3D path is installed through a free
 * function and not per Graphics, so the test that sets it has to remove it again.
 */
#include <gtest/gtest.h>

#include "recording_image.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/Graphics3DPath.h"

namespace Orvo {
namespace {

using test::RecordingImage;
using test::SizedImage;

// Corners run top-left, top-right, bottom-right, bottom-left; the vertex indexes checked below
// depend on this order.
SceneQuad Square(float size) {
  SceneQuad q;
  q.mCorners[0] = {0, 0};
  q.mCorners[1] = {size, 0};
  q.mCorners[2] = {size, size};
  q.mCorners[3] = {0, size};
  return q;
}

// The shift depends on the size of one cel, axis by axis: an even width or height moves by -0.5,
// an odd one stays. A sheet 30 square with 2 columns and 3 rows has cels of 15 x 10, so x stays
// and y moves. Zero columns or rows must not become a divisor.
TEST(TransformedImage, EvenSizesMoveHalfAPixelOddSizesStay) {
  struct Case {
    int32_t size;
    int32_t celColumns;
    int32_t celRows;
    float offsetX;
    float offsetY;
  };
  const Case cases[] = {
      {32, 1, 1, -0.5f, -0.5f},
      {33, 1, 1, 0.0f, 0.0f},
      {33, 3, 1, 0.0f, 0.0f},   // cels of 11
      {32, 2, 1, -0.5f, -0.5f},  // cels of 16
      {30, 2, 3, 0.0f, -0.5f},   // cels 15 x 10
      {33, 0, 0, 0.0f, 0.0f},    // no grid counts as one cel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size * 100 + c.celColumns * 10 + c.celRows);
    RecordingImage dest(100, 100);
    SizedImage image(c.size, c.size);
    image.SetCelColumns(c.celColumns);
    image.SetCelRows(c.celRows);
    Graphics g(&dest);
    g.SetColor(RgbaColor(1, 2, 3, 4));
    const float s = static_cast<float>(c.size);
    g.DrawImageTransformed(&image, Square(s), Matrix3x3(), IntRect(0, 0, c.size, c.size));
    const auto calls = dest.Calls("DrawTriangles");
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = calls[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // (top-left, top-right, bottom-left) and (top-right, bottom-right, bottom-left)
    EXPECT_EQ(v[0].x, c.offsetX);
    EXPECT_EQ(v[0].y, c.offsetY);
    EXPECT_EQ(v[4].x, s + c.offsetX);
    EXPECT_EQ(v[4].y, s + c.offsetY);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[4].u, 1.0f);
    EXPECT_EQ(v[2].v, 1.0f);
    EXPECT_EQ(v[0].color, RgbaColor(1, 2, 3, 4).ToArgb());
  }
}

TEST(TransformedImage, TextureCoordinatesComeFromTheSourceRectangle) {
  RecordingImage dest(100, 100);
  SizedImage image(64, 32);
  Graphics g(&dest);
  g.Translate(7, 9);
  g.DrawImageTransformed(&image, Square(10), Matrix3x3(), IntRect(16, 8, 32, 16));
  const auto calls = dest.Calls("DrawTriangles");
  ASSERT_EQ(calls.size(), 1u);
  // The near edges are 16 / 64 and 8 / 32, both 0.25; the far ones are (16 + 32) / 64 and (8 + 16)
  // / 32, both 0.75.
  EXPECT_EQ(calls[0].vertices[0].u, 0.25f);
  EXPECT_EQ(calls[0].vertices[0].v, 0.25f);
  EXPECT_EQ(calls[0].vertices[4].u, 0.75f);
  EXPECT_EQ(calls[0].vertices[4].v, 0.75f);
  // The image adds the translation.
  EXPECT_EQ(calls[0].transX, 7.0f);
  EXPECT_EQ(calls[0].transY, 9.0f);
}

TexVertex V(float x, float y, float u = 0, float v = 0, uint32_t color = 0) { return TexVertex(x, y, u, v, color); }

TEST(TriangleClip, InsideOutsideAndCut) {
  RecordingImage dest(100, 100);
  Graphics g(&dest);
  g.SetClipRect(10, 10, 20, 20);  // edges 10..30 inclusive
  TexVertex out[90];

  const TexVertex inside[3] = {V(10, 10), V(30, 10), V(10, 30)};
  // Corners lying on the clip edges count as inside, so the triangle comes back whole. The result
  // counts triangles, not vertices.
  ASSERT_EQ(g.ClipTriangleToClipRect(inside, out), 1);
  EXPECT_EQ(out[1].x, 30.0f);

  const TexVertex outside[3] = {V(40, 40), V(50, 40), V(40, 50)};
  EXPECT_EQ(g.ClipTriangleToClipRect(outside, out), 0);

  // A right triangle half past the right edge: the cut polygon is a
  // quadrilateral, fanned around its centroid into four triangles.
  const TexVertex cut[3] = {V(20, 10, 0, 0, 1), V(40, 10, 1, 0, 2), V(20, 30, 0, 1, 3)};
  // The slanted side leaves the clip at (30, 20), so the corners are (20, 10), (30, 10), (30, 20)
  // and (20, 30).
  const int32_t n = g.ClipTriangleToClipRect(cut, out);
  ASSERT_EQ(n, 4);
  for (int32_t k = 0; k < n * 3; ++k) {
    EXPECT_GE(out[k].x, 10.0f - 1e-4f);
    EXPECT_LE(out[k].x, 30.0f + 1e-4f);
    EXPECT_GE(out[k].y, 10.0f - 1e-4f);
    EXPECT_LE(out[k].y, 30.0f + 1e-4f);
  }
  // The crossing on the top edge lies at x = 30, halfway along the edge: u 0.5.
  bool foundCrossing = false;
  for (int32_t k = 0; k < n * 3; ++k) {
    if (out[k].x == 30.0f && out[k].y == 10.0f) {
      foundCrossing = true;
      EXPECT_FLOAT_EQ(out[k].u, 0.5f);
    }
  }
  EXPECT_TRUE(foundCrossing);
}

TEST(TriangleClip, DegenerateEdgeGivesOneTriangleFewer) {
  RecordingImage dest(100, 100);
  Graphics g(&dest);
  g.SetClipRect(0, 0, 20, 20);
  TexVertex out[90];
  // Cut to the square, this triangle becomes five corners with no short edge:
  // five fan triangles. The next one's cut puts two corners on (20, 20): the
  // edge between them is degenerate and gives no triangle.
  const TexVertex clean[3] = {V(0, 0), V(40, 0), V(0, 30)};
  // The slanted side crosses x = 20 at y = 15 and y = 20 at x = 13.3, so no two corners meet.
  EXPECT_EQ(g.ClipTriangleToClipRect(clean, out), 5);
  const TexVertex throughCorner[3] = {V(0, 0), V(40, 0), V(0, 40)};
  EXPECT_EQ(g.ClipTriangleToClipRect(throughCorner, out), 4);
}

TEST(TransformedImage, ClippedOnlyWhenTheClipIsSet) {
  RecordingImage dest(100, 100);
  // An odd size keeps the half-pixel shift out: with an even one the cut at 50 would give 50.5 /
  // 200 = 0.2525, outside the tolerance below.
  SizedImage image(33, 33);
  Graphics g(&dest);
  g.DrawImageTransformed(&image, Square(200), Matrix3x3(), IntRect(0, 0, 33, 33));
  ASSERT_EQ(dest.calls.size(), 1u);
  EXPECT_EQ(dest.calls[0].vertices.size(), 6u);  // not clipped: whole triangles
  dest.calls.clear();

  g.SetClipRect(0, 0, 50, 50);
  g.DrawImageTransformed(&image, Square(200), Matrix3x3(), IntRect(0, 0, 33, 33));
  ASSERT_FALSE(dest.calls.empty());
  for (const auto& call : dest.calls) {
    for (const TexVertex& v : call.vertices) {
      EXPECT_LE(v.x, 50.0f + 1e-3f);
      EXPECT_LE(v.y, 50.0f + 1e-3f);
    }
  }
  // Texture coordinates follow the cut: 50 / 200 of the way across.
  float maxU = 0;
  for (const auto& call : dest.calls) {
    for (const TexVertex& v : call.vertices) maxU = std::max(maxU, v.u);
  }
  EXPECT_NEAR(maxU, 0.25f, 1e-4f);
}

// Stands in for the 3D path. The image in screen is the only one it accepts and ready is its scene
// state. The points of a fan are copied and kept until the next fill or a clear, so after a clear
// an empty fan shows that no polygon arrived.
class Fake3DPath : public Graphics3DPath {
 public:
  bool IsOn3DPath(Image* image) override { return image == screen; }
  bool IsScreenImageOn3D(Image* image) override { return image == screen; }
  bool IsSceneReady() override { return ready; }
  void EndScene() override { ++ends; }
  void FillTriangleFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode) override {
    fan.assign(points, points + count);
    color = argb;
    mode = drawMode;
  }
  Image* screen = nullptr;
  bool ready = true;
  int ends = 0;
  std::vector<FloatPoint> fan;
  uint32_t color = 0;
  int32_t mode = -1;
};

TEST(FillPolygon3D, OnlyTheThreeDPathFills) {
  RecordingImage memory(100, 100);
  RecordingImage screen(100, 100);
  Fake3DPath path;
  path.screen = &screen;
  const FloatPoint pts[3] = {{0, 0}, {10, 0}, {0, 10}};

  Graphics onMemory(&memory);
  onMemory.FillPolygon3D(pts, 3);  // no path installed
  SetGraphics3DPath(&path);
  onMemory.FillPolygon3D(pts, 3);  // a memory image: nothing
  EXPECT_TRUE(path.fan.empty());

  Graphics onScreen(&screen);
  onScreen.FillPolygon3D(pts, 2);  // two points: nothing
  EXPECT_TRUE(path.fan.empty());
  onScreen.Translate(5, 6);
  onScreen.SetDrawMode(1);
  onScreen.FillQuadTransformed(Square(10), Matrix3x3());
  ASSERT_EQ(path.fan.size(), 4u);
  // Corner 0 goes to 0 + 5 - 0.5, and the y of corner 2 to 10 + 6 - 0.5. The translation is
  // already in the points here, whereas image drawing hands it over separately.
  EXPECT_EQ(path.fan[0].mX, 4.5f);
  EXPECT_EQ(path.fan[2].mY, 15.5f);
  EXPECT_EQ(path.mode, 1);
  path.fan.clear();
  path.ready = false;
  onScreen.FillPolygon3D(pts, 3);
  EXPECT_TRUE(path.fan.empty());
  // The path is a local of this test and must not stay installed once it is destroyed.
  SetGraphics3DPath(nullptr);
}

}  // namespace
}  // namespace Orvo
