#include "render/d3d/PlaneClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvo {
namespace {

// A vertex whose five clip components all equal `value` (so one triangle
// serves every component), with a marker in the colour.
TLVertex Uniform(float value, uint32_t marker) {
  TLVertex v;
  v.x = v.y = v.z = v.u = v.v = value;
  v.rhw = 1;
  v.diffuse = v.specular = marker;
  return v;
}

TLVertexBuffer Polygon(const std::vector<TLVertex>& vertices) {
  TLVertexBuffer buffer;
  for (const TLVertex& v : vertices) buffer.Append(v);
  return buffer;
}

float Component(const TLVertex& v, int c) {
  const float values[] = {v.x, v.y, v.z, v.u, v.v};
  return values[c];
}

class PlaneClipperEveryComponent : public ::testing::TestWithParam<int> {};

TEST_P(PlaneClipperEveryComponent, TriangleInsideComesOutUnchangedFromVertexZero) {
  const int c = GetParam();
  TLVertexBuffer in = Polygon({Uniform(1, 0), Uniform(2, 1), Uniform(3, 2)});
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, c, 1.0f, in);  // vertex 0 on the limit is inside
  ASSERT_EQ(out.Count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(out[i].diffuse, i);

  out.Clear();
  PlaneClipper::ClipMax(out, c, 3.5f, in);
  ASSERT_EQ(out.Count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(out[i].diffuse, i);
}

TEST_P(PlaneClipperEveryComponent, TriangleOutsideGivesNothing) {
  const int c = GetParam();
  TLVertexBuffer in = Polygon({Uniform(1, 0), Uniform(2, 1), Uniform(3, 2)});
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, c, 3.5f, in);
  EXPECT_EQ(out.Count(), 0u);
  PlaneClipper::ClipMax(out, c, 1.0f, in);  // vertex on the limit is outside the maximum
  EXPECT_EQ(out.Count(), 0u);
}

// Depth is carried over from a vertex, not interpolated (see
// CrossingPointInterpolatesFromTheOutsideVertexTowardsTheInside), so the cut
// lands on the limit for the other four components only.
class PlaneClipperInterpolatedComponent : public ::testing::TestWithParam<int> {};

TEST_P(PlaneClipperInterpolatedComponent, CrossingTheMinimumCutsAtTheLimit) {
  const int c = GetParam();
  // Values 0, 4, 4: clipping at 2 cuts the edges (2,0) and (0,1) half way.
  TLVertexBuffer in = Polygon({Uniform(0, 0), Uniform(4, 1), Uniform(4, 2)});
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, c, 2.0f, in);
  ASSERT_EQ(out.Count(), 4u);
  // Edge (last, 0): inside to outside -> crossing only; (0, 1): crossing then 1; (1, 2): 2.
  EXPECT_FLOAT_EQ(Component(out[0], c), 2.0f);
  EXPECT_FLOAT_EQ(Component(out[1], c), 2.0f);
  EXPECT_EQ(out[2].diffuse, 1u);
  EXPECT_EQ(out[3].diffuse, 2u);
  for (size_t i = 0; i < out.Count(); ++i) EXPECT_GE(Component(out[i], c), 2.0f);
}

TEST_P(PlaneClipperInterpolatedComponent, CrossingTheMaximumCutsAtTheLimit) {
  const int c = GetParam();
  TLVertexBuffer in = Polygon({Uniform(0, 0), Uniform(4, 1), Uniform(4, 2)});
  TLVertexBuffer out;
  PlaneClipper::ClipMax(out, c, 1.0f, in);
  // Edge (2, 0): crossing then 0; (0, 1): crossing; (1, 2): nothing.
  ASSERT_EQ(out.Count(), 3u);
  EXPECT_FLOAT_EQ(Component(out[0], c), 1.0f);
  EXPECT_EQ(out[1].diffuse, 0u);
  EXPECT_FLOAT_EQ(Component(out[2], c), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Components, PlaneClipperEveryComponent, ::testing::Values(0, 1, 2, 3, 4));
INSTANTIATE_TEST_SUITE_P(Components, PlaneClipperInterpolatedComponent,
                         ::testing::Values(PlaneClipper::kX, PlaneClipper::kY, PlaneClipper::kU, PlaneClipper::kV));

TEST(PlaneClipper, CrossingPointInterpolatesFromTheOutsideVertexTowardsTheInside) {
  TLVertex p{0, 10, 0.25f, 0.5f, 0x00000000u, 0x00000000u, 0, 1};  // outside x >= 1
  TLVertex c{4, 30, 0.75f, 0.9f, 0xFF804020u, 0x40FF8000u, 1, 0};
  TLVertexBuffer in = Polygon({c, p});  // edges (p, c) and (c, p)
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, PlaneClipper::kX, 1.0f, in);
  ASSERT_EQ(out.Count(), 3u);
  // Edge (last = p, 0 = c): outside to inside -> crossing, then c.
  const TLVertex& x = out[0];
  EXPECT_FLOAT_EQ(x.x, 1.0f);  // t = 0.25 from p
  EXPECT_FLOAT_EQ(x.y, 15.0f);
  EXPECT_FLOAT_EQ(x.u, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.75f);
  EXPECT_EQ(x.z, 0.25f);  // depth and rhw come from the first vertex of the edge
  EXPECT_EQ(x.rhw, 0.5f);
  EXPECT_EQ(x.diffuse, 0x40201008u);
  EXPECT_EQ(x.specular, 0xFF402000u);
  EXPECT_EQ(out[1].x, 4.0f);
  // Edge (c, p): inside to outside -> only the crossing, now seen from c.
  EXPECT_FLOAT_EQ(out[2].x, 1.0f);
  EXPECT_FLOAT_EQ(out[2].y, 15.0f);
  EXPECT_EQ(out[2].z, 0.75f);
}

TEST(PlaneClipper, FewerThanTwoVerticesGiveNothing) {
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, PlaneClipper::kX, -100, TLVertexBuffer());
  EXPECT_EQ(out.Count(), 0u);
  PlaneClipper::ClipMin(out, PlaneClipper::kX, -100, Polygon({Uniform(5, 0)}));
  EXPECT_EQ(out.Count(), 0u);
  PlaneClipper::ClipMax(out, PlaneClipper::kX, 100, Polygon({Uniform(5, 0)}));
  EXPECT_EQ(out.Count(), 0u);
}

TEST(PlaneClipper, AppendsToWhatTheOutputHolds) {
  TLVertexBuffer out = Polygon({Uniform(9, 9)});
  PlaneClipper::ClipMin(out, PlaneClipper::kX, 0, Polygon({Uniform(1, 0), Uniform(2, 1), Uniform(3, 2)}));
  ASSERT_EQ(out.Count(), 4u);
  EXPECT_EQ(out[0].diffuse, 9u);
}

TEST(PlaneClipper, UnknownComponentIsRejected) {
  TLVertexBuffer in = Polygon({Uniform(1, 0), Uniform(2, 1)});
  TLVertexBuffer out;
  EXPECT_THROW(PlaneClipper::ClipMin(out, 5, 0, in), std::invalid_argument);
  EXPECT_THROW(PlaneClipper::ClipMax(out, -1, 0, in), std::invalid_argument);
}

TEST(PlaneClipper, LargePolygonGrowsTheOutputPastTheInlineStorage) {
  // A 150-gon zig-zagging across x = 0: every edge crosses.
  TLVertexBuffer in;
  for (int i = 0; i < 150; ++i) {
    TLVertex v;
    v.x = (i % 2 == 0) ? 1.0f : -1.0f;
    v.y = static_cast<float>(i);
    in.Append(v);
  }
  TLVertexBuffer out;
  PlaneClipper::ClipMin(out, PlaneClipper::kX, 0, in);
  EXPECT_EQ(out.Count(), 225u);  // 150 crossings + 75 inside vertices
  EXPECT_FALSE(out.UsesInlineStorage());
  for (size_t i = 0; i < out.Count(); ++i) EXPECT_GE(out[i].x, 0.0f);
}

// Texture-square clipping of two-texture polygons: u1 >= 0, v1 >= 0, u1 <= 1, v1 <= 1.
TEST(PlaneClipper, TwoTextureQuadAgainstTheUnitTextureSquare) {
  auto vertex = [](float u, float v) {
    TLVertex2 r;
    r.x = u * 100;
    r.y = v * 100;
    r.u1 = u;
    r.v1 = v;
    r.u2 = u * 2;  // the second pair follows the first
    r.v2 = v * 2;
    return r;
  };
  TLVertex2Buffer a;
  for (auto [u, v] : {std::pair{-0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 1.5f}, {-0.5f, 1.5f}}) a.Append(vertex(u, v));
  TLVertex2Buffer b;
  PlaneClipper::ClipMin(b, PlaneClipper::kU, 0, a);
  a.Clear();
  PlaneClipper::ClipMin(a, PlaneClipper::kV, 0, b);
  b.Clear();
  PlaneClipper::ClipMax(b, PlaneClipper::kU, 1, a);
  a.Clear();
  PlaneClipper::ClipMax(a, PlaneClipper::kV, 1, b);
  ASSERT_EQ(a.Count(), 4u);
  float minU = 9, maxU = -9, minV = 9, maxV = -9;
  for (size_t i = 0; i < a.Count(); ++i) {
    const TLVertex2& v = a[i];
    minU = std::min(minU, v.u1);
    maxU = std::max(maxU, v.u1);
    minV = std::min(minV, v.v1);
    maxV = std::max(maxV, v.v1);
    EXPECT_FLOAT_EQ(v.x, v.u1 * 100);
    EXPECT_FLOAT_EQ(v.u2, v.u1 * 2);
    EXPECT_FLOAT_EQ(v.v2, v.v1 * 2);
  }
  EXPECT_FLOAT_EQ(minU, 0);
  EXPECT_FLOAT_EQ(maxU, 1);
  EXPECT_FLOAT_EQ(minV, 0);
  EXPECT_FLOAT_EQ(maxV, 1);
}

TEST(PlaneClipper, TwoTextureClipUsesTheFirstPairOnly) {
  TLVertex2 p{}, c{};
  p.u1 = -1;
  p.u2 = 5;  // the second pair being inside changes nothing
  c.u1 = 1;
  c.u2 = 5;
  TLVertex2Buffer in;
  in.Append(p);
  in.Append(c);
  TLVertex2Buffer out;
  PlaneClipper::ClipMin(out, PlaneClipper::kU, 0, in);
  ASSERT_EQ(out.Count(), 3u);  // edge (c, p): crossing; edge (p, c): crossing, c
  EXPECT_FLOAT_EQ(out[0].u1, 0);
  EXPECT_FLOAT_EQ(out[1].u1, 0);
  EXPECT_FLOAT_EQ(out[2].u1, 1);
}

}  // namespace
}  // namespace Orvo
