// Cutting triangles by the clip rectangle's four bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "raster/PolygonClipper.h"

namespace Orvo {
namespace {

// The order is lowest x, highest x, lowest y, highest y.
const ClipBounds kBounds{0.0f, 10.0f, 0.0f, 10.0f};

// The pointers returned may lead to the arguments themselves. Where a test passes temporaries,
// those are gone once the call's statement ends, so it may afterwards follow only pointers to
// newly cut vertices.
std::vector<const TexVertex*> Clip(const TexVertex& a, const TexVertex& b, const TexVertex& c,
                                   const ClipBounds& bounds = kBounds) {
  const TexVertex* out[kClipListSize];
  const int n = ClipPolygonToRect(&a, &b, &c, out, bounds);
  std::vector<const TexVertex*> result(out, out + n);
  EXPECT_EQ(out[n], nullptr);
  return result;
}

void ExpectAt(const TexVertex* v, float x, float y) {
  EXPECT_NEAR(v->x, x, 1e-5f);
  EXPECT_NEAR(v->y, y, 1e-5f);
}

// Compares addresses, not values: uncut vertices must come back as the caller's own objects, in
// the order given.
TEST(PolygonClipper, InsideTriangleComesBackUnchanged) {
  const TexVertex a(1, 1, 0, 0), b(9, 2, 1, 0), c(3, 8, 0, 1);
  const auto out = Clip(a, b, c);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], &a);
  EXPECT_EQ(out[1], &b);
  EXPECT_EQ(out[2], &c);
}

TEST(PolygonClipper, TrianglesWhollyOutsideYieldNothing) {
  EXPECT_TRUE(Clip({-5, 1, 0, 0}, {-1, 2, 0, 0}, {-3, 8, 0, 0}).empty());
  EXPECT_TRUE(Clip({11, 1, 0, 0}, {15, 2, 0, 0}, {12, 8, 0, 0}).empty());
  EXPECT_TRUE(Clip({1, -5, 0, 0}, {5, -2, 0, 0}, {3, -8, 0, 0}).empty());
  EXPECT_TRUE(Clip({1, 11, 0, 0}, {5, 12, 0, 0}, {3, 18, 0, 0}).empty());
  // An empty rectangle (last column before the first) removes everything.
  EXPECT_TRUE(Clip({1, 1, 0, 0}, {5, 1, 0, 0}, {1, 5, 0, 0}, ClipBounds{0, -1, 0, 10}).empty());
}

// The edge from (-2, 5) to (4, 2) meets x = 0 a third of the way along, at y = 5 - 1 = 4; the edge
// to (4, 8) meets it at y = 6.
TEST(PolygonClipper, OneVertexOutsideGivesFourInCyclicOrder) {
  // P0 outside: cut of P0-P1, P1, P2, cut of P2-P0.
  const TexVertex p0(-2, 5, 0, 0), p1(4, 2, 0, 0), p2(4, 8, 0, 0);
  auto out = Clip(p0, p1, p2);
  ASSERT_EQ(out.size(), 4u);
  ExpectAt(out[0], 0, 4);
  EXPECT_EQ(out[1], &p1);
  EXPECT_EQ(out[2], &p2);
  ExpectAt(out[3], 0, 6);
  // P1 outside: P0, cut of P0-P1, cut of P1-P2, P2.
  out = Clip(p1, p0, p2);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], &p1);
  ExpectAt(out[1], 0, 4);
  ExpectAt(out[2], 0, 6);
  EXPECT_EQ(out[3], &p2);
}

// The slanted side lies on x + y = 200, well beyond the corner (10, 10), so only the rectangle's
// corners remain. All three inputs are outside, so no result points at a temporary.
TEST(PolygonClipper, CoveringTriangleGivesTheCorners) {
  const auto out = Clip({-100, -100, 0, 0}, {300, -100, 0, 0}, {-100, 300, 0, 0});
  ASSERT_EQ(out.size(), 4u);
  for (const TexVertex* v : out) {
    EXPECT_TRUE(std::fabs(v->x) < 1e-4f || std::fabs(v->x - 10) < 1e-4f);
    EXPECT_TRUE(std::fabs(v->y) < 1e-4f || std::fabs(v->y - 10) < 1e-4f);
  }
}

// Cutting a convex polygon by one bound adds at most one vertex, so three vertices and four bounds
// give no more than 3 + 4 = 7.
TEST(PolygonClipper, CrossingEveryBoundGivesUpToSeven) {
  const auto out = Clip({-2, 3, 0, 0}, {5, -3, 0, 0}, {13, 12, 0, 0});
  EXPECT_GE(out.size(), 5u);
  EXPECT_LE(out.size(), 7u);
  for (const TexVertex* v : out) {
    EXPECT_GE(v->x, -1e-4f);
    EXPECT_LE(v->x, 10 + 1e-4f);
    EXPECT_GE(v->y, -1e-4f);
    EXPECT_LE(v->y, 10 + 1e-4f);
  }
}

TEST(PolygonClipper, VertexOnABoundStaysAndMakesNoNewVertex) {
  const TexVertex a(0, 5, 0, 0), b(6, 1, 0, 0), c(6, 9, 0, 0);
  const auto out = Clip(a, b, c);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], &a);
}

// The cut lies halfway between o and i, and a colour channel halfway from 0 to 255 is 127.5,
// expected rounded down to 0x7F.
TEST(PolygonClipper, NewVertexInterpolatesEverything) {
  const TexVertex o(-1, 5, 0.0f, 1.0f, 0xFF000000u), i(1, 5, 1.0f, 0.0f, 0xFFFFFFFFu), k(1, 7, 1, 1, 0xFFFFFFFFu);
  const auto out = Clip(o, i, k);
  ASSERT_EQ(out.size(), 4u);
  ExpectAt(out[0], 0, 5);
  EXPECT_FLOAT_EQ(out[0]->u, 0.5f);
  EXPECT_FLOAT_EQ(out[0]->v, 0.5f);
  EXPECT_EQ(out[0]->color, 0xFF7F7F7Fu);
}

// Comparisons with NaN are false. Only the count is checked, because the vertices passed in no
// longer exist by then.
TEST(PolygonClipper, NotANumberCountsAsInside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto out = Clip({nan, 5, 0, 0}, {4, 2, 0, 0}, {4, 8, 0, 0});
  EXPECT_EQ(out.size(), 3u);
}

}  // namespace
}  // namespace Orvo
