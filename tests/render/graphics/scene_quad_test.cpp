// The four-corner quad: centred quads, the strict inside test (edges and
// mirrored quads hold nothing) and mapping through a matrix.

#include <gtest/gtest.h>

#include "render/graphics/GraphicsQuad.h"

namespace Orvo {
namespace {

void ExpectCorner(const FloatPoint& p, float x, float y) {
  EXPECT_EQ(p.mX, x);
  EXPECT_EQ(p.mY, y);
}

TEST(SceneQuadTest, ContainsOnlyStrictlyInsideAClockwiseQuad) {
  SceneQuad quad;
  quad.SetCentered(10, 10);
  EXPECT_TRUE(quad.Contains({0, 0}));
  EXPECT_TRUE(quad.Contains({4.9f, 4.9f}));
  EXPECT_FALSE(quad.Contains({5, 0}));  // on the edge
  EXPECT_FALSE(quad.Contains({-5, -5}));  // a corner
  EXPECT_FALSE(quad.Contains({6, 0}));

  // A mirrored quad (corners the other way round) holds nothing.
  SceneQuad mirrored;
  Matrix3x3 flip;
  flip.SetScale(-1, 1);
  TransformSceneQuad(&mirrored, flip, quad);
  EXPECT_FALSE(mirrored.Contains({0, 0}));

  SceneQuad empty;
  empty.SetCentered(0, 0);
  for (const FloatPoint& p : empty.mCorners) EXPECT_TRUE(p.mX == 0 && p.mY == 0);
  EXPECT_FALSE(empty.Contains({0, 0}));
}

TEST(SceneQuadTest, TransformKeepsTheCornerOrder) {
  SceneQuad quad;
  quad.SetCentered(2, 4);
  Matrix3x3 move;
  move.SetTranslation(10, 20);
  TransformSceneQuad(&quad, move, quad);  // in place
  ExpectCorner(quad.mCorners[0], 9, 18);
  ExpectCorner(quad.mCorners[1], 11, 18);
  ExpectCorner(quad.mCorners[2], 11, 22);
  ExpectCorner(quad.mCorners[3], 9, 22);
}

}  // namespace
}  // namespace Orvo
