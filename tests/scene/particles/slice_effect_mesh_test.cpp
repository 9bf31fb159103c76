// The dissolve and rise mesh: where the front lies, the colours of its bands,
// which cells are opaque enough to throw pieces, and the pieces themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/SliceEffectMesh.h"

namespace Orvo {
namespace {

// Builds a SliceEffectMesh over a rectangle, moves it with SetProgress and reads back its six
// triangles. The sweep splits the quad into a finished band in the "to" colour, a blended band,
// and an untouched band in the "from" colour. Tests with a picture paint it first, because its
// opaque pixels decide which cells throw pieces. SetProgress itself spawns the pieces into the
// test's particle system, so that system and a piece emitter must be attached before the step that
// is to throw them.
const std::array<FloatPoint, 4> kFullTexture = {FloatPoint{0, 0}, FloatPoint{1, 0}, FloatPoint{1, 1},
                                                FloatPoint{0, 1}};

SceneQuad Rect(float w, float h) {
  SceneQuad q;
  SetQuadRect(&q, 0, 0, w, h);
  return q;
}

// The vertex nearest to a point's y on the left edge (x = 0), colour of that
// vertex: the bands' rows share their corners' colours.
struct MeshView {
  // Held by reference, so the mesh must outlive the view.
  const SliceEffectMesh& mesh;
  // Every distinct y on x == 0 with its colour.
  std::vector<std::pair<float, uint32_t>> LeftEdge() const {
    std::vector<std::pair<float, uint32_t>> out;
    for (int i = 0; i < mesh.GetTriangleCount() * 3; ++i) {
      const TexVertex& v = mesh.GetTriangles()[i];
      // Comparing with exactly 0 works because the quad starts at x = 0 and the mesh has no image
      // that would shift it. Vertices shared by triangles appear more than once.
      if (v.x == 0.0f) out.push_back({v.y, v.color});
    }
    return out;
  }
};

TEST(SliceEffectMesh, TopToBottomAtHalfTimeHidesTheTopHalfAndFadesOneNinth) {
  const RgbaColor from(255, 255, 255, 255), to(255, 255, 255, 0);
  SliceEffectMesh mesh(1000, Rect(9, 90), kFullTexture, Matrix3x3(), from, SliceEffectMesh::kTopToBottom, to, 100,
                       nullptr);
  // The band lasts 100 of the 1000 ms, which leaves 900 for the front to cross a height of 90: it
  // stands at y = 45 and the band's far side at y = 55.
  mesh.SetProgress(550);
  ASSERT_EQ(mesh.GetTriangleCount(), 6);
  // k = 1/900: the front at 450/900 = half way, the back at 550/900.
  for (auto [y, color] : MeshView{mesh}.LeftEdge()) {
    SCOPED_TRACE(y);
    if (y < 45.0f - 1e-3f) {
      EXPECT_EQ(color, to.ToArgb()) << "above the front: gone";
    } else if (std::fabs(y - 45.0f) < 1e-3f) {
      EXPECT_TRUE(color == to.ToArgb()) << "the front itself is transparent";
    } else if (std::fabs(y - 55.0f) < 1e-3f) {
      EXPECT_EQ(color, from.ToArgb()) << "the band ends one ninth lower, unchanged";
    } else {
      EXPECT_GT(y, 55.0f);
      EXPECT_EQ(color, from.ToArgb());
    }
  }
}

TEST(SliceEffectMesh, StartsWhollyFromAndEndsWhollyTo) {
  const RgbaColor from(10, 20, 30, 255), to(200, 100, 0, 40);
  for (int layout = 0; layout < 4; ++layout) {
    SCOPED_TRACE(layout);
    SliceEffectMesh mesh(1000, Rect(16, 16), kFullTexture, Matrix3x3(), from, layout, to, 100, nullptr);
    mesh.SetProgress(0);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(mesh.GetTriangles()[i].color, from.ToArgb());
    mesh.SetProgress(1000);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(mesh.GetTriangles()[i].color, to.ToArgb());
    // Red is (10 + 200) / 2 = 105, green 60, blue 15. Alpha is 255 - 108 = 147.
    mesh.SetProgress(50);  // half the band's time: the "to" side is half way (alpha -107.5 rounds to even)
    // Which vertices carry the half-way colour depends on the layout, so one match among the 18 is
    // enough.
    bool sawHalf = false;
    for (int i = 0; i < 18; ++i) sawHalf |= mesh.GetTriangles()[i].color == RgbaColor(105, 60, 15, 147).ToArgb();
    EXPECT_TRUE(sawHalf);
  }
}

TEST(SliceEffectMesh, ABandAsLongAsTheEffectDoesNotDivideByZero) {
  const RgbaColor from(0, 0, 0, 255), to(255, 255, 255, 255);
  // Effect and band both last 100 ms, so the time left for the front to travel, duration minus
  // band, is 0.
  SliceEffectMesh mesh(100, Rect(10, 10), kFullTexture, Matrix3x3(), from, SliceEffectMesh::kTopToBottom, to, 100,
                       nullptr);
  for (int t : {0, 50, 100}) {
    mesh.SetProgress(t);
    for (int i = 0; i < 18; ++i) {
      // A division by that 0 would show up here as an infinite or undefined coordinate.
      ASSERT_TRUE(std::isfinite(mesh.GetTriangles()[i].x) && std::isfinite(mesh.GetTriangles()[i].y)) << t;
    }
  }
  mesh.SetProgress(0);
  EXPECT_EQ(mesh.GetTriangles()[0].color, from.ToArgb());
  mesh.SetProgress(100);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(mesh.GetTriangles()[i].color, to.ToArgb());
}

TEST(SliceEffectMesh, EvenCelSizesShiftTheQuadByHalfAPixel) {
  MemoryImage image;
  // One even and one odd side, so that a single mesh shows both cases.
  image.Create(4, 3);
  SliceEffectMesh mesh(1000, Rect(4, 3), kFullTexture, Matrix3x3(), RgbaColor(255, 255, 255), 3,
                       RgbaColor(255, 255, 255, 0), 100, &image);
  mesh.SetProgress(1000);
  // The start value lies far beyond the quad, so the first vertex replaces it.
  float minX = 1e9f, minY = 1e9f;
  for (int i = 0; i < 18; ++i) {
    minX = std::min(minX, mesh.GetTriangles()[i].x);
    minY = std::min(minY, mesh.GetTriangles()[i].y);
  }
  EXPECT_FLOAT_EQ(minX, -0.5f) << "even width";
  EXPECT_FLOAT_EQ(minY, 0.0f) << "odd height";
}

// A 10 x 10 picture whose left `opaqueColumns` columns are opaque red-ish.
class Coverage : public ::testing::Test {
 protected:
  // Fills a block from the top-left corner and leaves the rest fully transparent. The colour is
  // alpha 255, red 200, green 100, blue 50.
  void Paint(int opaqueColumns, int opaqueRows = 10) {
    std::vector<uint32_t> px(100, 0x00000000u);
    for (int y = 0; y < opaqueRows; ++y)
      for (int x = 0; x < opaqueColumns; ++x) px[y * 10 + x] = 0xFFC86432u;
    image_.SetBits(px.data(), 10, 10, true);
  }
  // The meshes in these tests only borrow the image; the fixture destroys it, so none of them may
  // be told to own it.
  MemoryImage image_;
};

TEST_F(Coverage, ACellEmitsFromHalfItsPixelsOpaque) {
  struct Case {
    int columns, rows;
    int threshold, coverage;
    bool emits;
  };
  // At threshold 255 only fully opaque pixels count. The picture has 100 pixels, so 5 x 10 is
  // exactly 50 % and passes, while 7 x 7 is 49 % and does not.
  const Case cases[] = {
      {5, 10, 255, 50, true},   // exactly half
      {10, 5, 255, 50, true},
      {7, 7, 255, 50, false},   // 49 %
      {0, 0, 255, 0, false},    // no opaque pixel never emits, even with coverage 0
      {1, 1, 255, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " coverage " << c.coverage);
    Paint(c.columns, c.rows);
    SliceEffectMesh mesh(1000, Rect(10, 10), kFullTexture, Matrix3x3(), RgbaColor(255, 255, 255), 3,
                         RgbaColor(255, 255, 255, 0), 100, &image_);
    mesh.SetThresholds(c.threshold, c.coverage);
    RgbaColor mean;
    EXPECT_EQ(mesh.MeanOpaqueColour(kFullTexture, &mean), c.emits);
    if (c.emits) {
      // The mean leaves out transparent pixels: even the single painted pixel gives its full
      // colour, not a hundredth of it.
      EXPECT_EQ(mean.ToArgb(), 0xFFC86432u);
    }
  }
}

TEST_F(Coverage, PiecesLeaveTheStripTheFrontCrosses) {
  Paint(10);
  gEffectRandomSeed = 1;
  cParticleSystem system;
  // The pool must hold more than the 2040 pieces expected below, or a full pool would cut the
  // count short.
  system.Init(3000, 1);
  ParticlePreset preset;
  preset.Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  SliceEffectMesh mesh(1000, Rect(10, 10), kFullTexture, Matrix3x3(), RgbaColor(255, 255, 255), 3,
                       RgbaColor(255, 255, 255, 0), 100, &image_);
  mesh.SetParticles(&system, 0, 2);
  mesh.AddPieceEmitter(&preset, 1000.0f, 1.0f, 1.0f, 1000, 0, 1, 0, 0);
  // The call at t = 0 emits too, so there are 51 steps and not 50. Two cells of two triangles each
  // give the factor 4.
  for (int t = 0; t <= 500; t += 10) mesh.SetProgress(t);
  // 51 steps of 10 ms at 1000 per second on each of four cell triangles.
  EXPECT_EQ(system.CountLive(), 51 * 10 * 4);
  // The particle system is never updated here, so each piece is still where it was born.
  for (Particle* p = system.GetFirstLive(); p; p = p->next) {
    // The even-sized picture's quad runs from -0.5 to 9.5.
    ASSERT_GE(p->position.mX, -0.5f - 1e-3f);
    ASSERT_LE(p->position.mX, 9.5f + 1e-3f);
    // The last step reaches 510 / 900 of the height, so no piece may lie below -0.5 + 5.67 = 5.17.
    ASSERT_LE(p->position.mY, -0.5f + 10 * 510.0f / 900 + 1e-3f) << "within the strips crossed so far";
    EXPECT_NEAR(p->velocity.mY, -1.0f, 1e-5) << "against the sweep, at the one speed";
    EXPECT_NEAR(p->red, 0xC8 / 255.0f, 1e-5) << "full red tint: the cell's mean red";
    EXPECT_FLOAT_EQ(p->green, 1.0f) << "no green tint: white";
  }
  ASSERT_EQ(mesh.GetPieceEmitters().size(), 1u);
  EXPECT_EQ(mesh.GetPieceEmitters()[0].cells.size(), 2u);
}

TEST_F(Coverage, TransparentCellsThrowNothingUnlessTheThresholdIsZero) {
  Paint(0);
  cParticleSystem system;
  system.Init(100, 1);
  ParticlePreset preset;
  preset.Init(nullptr, kParticleLive, 1.0f, 0.5f, {0, 0}, 1);
  SliceEffectMesh mesh(1000, Rect(10, 10), kFullTexture, Matrix3x3(), RgbaColor(255, 255, 255), 3,
                       RgbaColor(255, 255, 255, 0), 100, &image_);
  mesh.SetParticles(&system, 0, 1);
  mesh.AddPieceEmitter(&preset, 1000.0f, 1, 1, 1000, 0, 1, 1, 1);
  mesh.SetProgress(100);
  EXPECT_EQ(system.CountLive(), 0);
  // Threshold 0 lets pixels with alpha 0 count as opaque, so the whole cell now passes the 50 %
  // coverage.
  mesh.SetThresholds(0, 50);
  mesh.SetProgress(110);
  // Only this step's 10 ms are emitted; the time in which the cell threw nothing is not made up
  // for.
  EXPECT_EQ(system.CountLive(), 20) << "two triangles, 10 each, untinted";
  // The piece stays white although all three tints are 1, and the black of the transparent pixels
  // does not reach it.
  EXPECT_FLOAT_EQ(system.GetFirstLive()->red, 1.0f);
}

TEST(SliceEffectMesh, AnOwnedImageIsDeletedWithTheMesh) {
  auto* image = new MemoryImage();
  image->Create(2, 2);
  {
    SliceEffectMesh mesh(100, Rect(2, 2), kFullTexture, Matrix3x3(), RgbaColor(0, 0, 0), 0, RgbaColor(0, 0, 0), 10,
                         image);
    // From here on the mesh deletes the image, so it must come from new and the test must not
    // delete it as well.
    mesh.SetOwnsImage(true);
  }  // the sanitizer build reports a leak if it is not
}

}  // namespace
}  // namespace Orvo
