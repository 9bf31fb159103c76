/*
 * Pins down the conventions of Transform2D, Matrix3x3 and Ratio with small numbers worked by hand.
 * Matrices are indexed row first, a translation sits in column 2, and points act as column
 * vectors. Transform2D gathers its steps in place, whereas Matrix3x3 writes a product to a
 * separate output, and its Multiply and MultiplyBy take their operands in opposite orders. The
 * matrix tests set only some entries and rely on a new Matrix3x3 being the identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/math/Matrix3x3.h"
#include "core/math/Ratio.h"
#include "core/math/Transform2D.h"

namespace Orvo {
namespace {

TEST(Transform2DTest, NewestStepAppliesLast) {
  Transform2D t;
  t.Translate(10, 20);
  t.Scale(2, 2);
  // (1, 1) moves to (11, 21) and is then doubled to (22, 42).
  const FloatPoint p = t.TransformPoint({1, 1});
  EXPECT_FLOAT_EQ(p.mX, 22);
  EXPECT_FLOAT_EQ(p.mY, 42);

  Transform2D u;  // the other order
  u.Scale(2, 2);
  u.Translate(10, 20);
  // (1, 1) is doubled to (2, 2) first and then moved to (12, 22), so the translation is not
  // scaled.
  const FloatPoint q = u.TransformPoint({1, 1});
  EXPECT_FLOAT_EQ(q.mX, 12);
  EXPECT_FLOAT_EQ(q.mY, 22);
}

TEST(Transform2DTest, RotationDirection) {
  Transform2D t;
  t.Rotate(static_cast<float>(std::numbers::pi / 2));
  // A positive quarter turn takes (1, 0) to (0, -1), because m[1][0] is minus the sine. The float
  // cosine of pi / 2 is not exactly zero, hence the tolerance.
  const FloatPoint p = t.TransformPoint({1, 0});
  EXPECT_NEAR(p.mX, 0.0f, 1e-6f);
  EXPECT_NEAR(p.mY, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(t.m[0][1], 1.0f);
  EXPECT_FLOAT_EQ(t.m[1][0], -1.0f);
}

TEST(Transform2DTest, RotateAboutACentre) {
  // Move by -centre, rotate, move back: the centre stays put.
  Transform2D t;
  t.Translate(-5, -7);
  t.Rotate(1.0f);
  t.Translate(5, 7);
  const FloatPoint c = t.TransformPoint({5, 7});
  EXPECT_NEAR(c.mX, 5.0f, 1e-5f);
  EXPECT_NEAR(c.mY, 7.0f, 1e-5f);
}

TEST(Matrix3x3Test, MultiplyPutsTheSecondOperandFirst) {
  Matrix3x3 m;
  Matrix3x3 n;
  // Fills m with 1 to 9 and n with 9 down to 1, row by row, so that the two products m * n and n *
  // m differ.
  float v = 1;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m.m[i][j] = v;
      n.m[i][j] = 10 - v;
      v += 1;
    }
  }
  Matrix3x3 out;
  Matrix3x3::Multiply(&out, m, n);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // This is n * m, so on a column vector m acts first and n second. Small whole numbers are
      // exact in float, which allows the exact comparison.
      const float expected = n.m[i][0] * m.m[0][j] + n.m[i][1] * m.m[1][j] + n.m[i][2] * m.m[2][j];
      EXPECT_EQ(out.m[i][j], expected) << i << "," << j;
    }
  }
  // A number worked by hand, 9 + 32 + 49 = 90, guards against a mistake in the loop's own formula.
  EXPECT_EQ(out.m[0][0], 9 * 1 + 8 * 4 + 7 * 7);
}

TEST(Matrix3x3Test, VectorsUseTheBottomRowPointsDoNot) {
  Matrix3x3 m;
  m.m[0][2] = 3;
  m.m[1][2] = 4;
  m.m[2][0] = 2;
  m.m[2][2] = 5;
  // A point gets the translation added, 1 + 3 = 4 and 1 + 4 = 5. The bottom row neither scales nor
  // divides the result.
  const FloatPoint p = m.TransformPoint({1, 1});
  EXPECT_EQ(p.mX, 4);
  EXPECT_EQ(p.mY, 5);
  // The third component goes through the bottom row: 2 * 1 + 0 * 1 + 5 * 1 = 7.
  const FloatVector3 v = m.TransformVector(1, 1, 1);
  EXPECT_EQ(v.mX, 4);
  EXPECT_EQ(v.mY, 5);
  EXPECT_EQ(v.mZ, 7);
  Matrix3x3 copy;
  copy.Assign(m);
  EXPECT_EQ(copy.m[2][0], 2);
  copy.SetIdentity();
  EXPECT_EQ(copy.m[2][0], 0);
  EXPECT_EQ(copy.m[2][2], 1);
}

TEST(Matrix3x3Test, BuildersOverwriteTheWholeMatrix) {
  Matrix3x3 m;
  // These two entries are ones a scale does not use, so stale values would show if SetScale wrote
  // only the diagonal.
  m.m[2][0] = 9;
  m.m[0][1] = 9;
  m.SetScale(2, 3);
  EXPECT_EQ(m.m[0][0], 2);
  EXPECT_EQ(m.m[1][1], 3);
  EXPECT_EQ(m.m[2][2], 1);
  EXPECT_EQ(m.m[0][1], 0);
  EXPECT_EQ(m.m[2][0], 0);
  m.SetTranslation(4, 5);
  // A 1 here, not the earlier 2, shows that the translation replaced the scale and was not
  // combined with it.
  EXPECT_EQ(m.m[0][0], 1);
  EXPECT_EQ(m.m[0][2], 4);
  EXPECT_EQ(m.m[1][2], 5);
  m.SetRotation(static_cast<float>(std::numbers::pi / 2));
  EXPECT_NEAR(m.m[0][1], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m[1][0], -1.0f, 1e-6f);
  EXPECT_EQ(m.m[0][2], 0);
}

TEST(Matrix3x3Test, MultiplyByAppliesTheOtherFirst) {
  Matrix3x3 t;
  t.SetTranslation(10, 0);
  Matrix3x3 s;
  s.SetScale(2, 2);
  Matrix3x3 out;
  t.MultiplyBy(&out, s);  // scale, then translate
  // (1, 1) is scaled to (2, 2) and moved to (12, 2); the opposite order would give x = (1 + 10) *
  // 2 = 22.
  const FloatPoint p = out.TransformPoint({1, 1});
  EXPECT_EQ(p.mX, 12);
  EXPECT_EQ(p.mY, 2);
}

TEST(Matrix3x3Test, InverseUndoesAndACollapsedMatrixGivesTheIdentity) {
  Matrix3x3 r;
  r.SetRotation(0.7f);
  Matrix3x3 s;
  s.SetScale(2, 0.5f);
  Matrix3x3 t;
  t.SetTranslation(3, -4);
  Matrix3x3 rs;
  Matrix3x3 m;
  // Builds m = t * r * s, which scales, rotates and then translates. The uneven scale matters,
  // since for a pure rotation a mere transpose would pass as the inverse.
  r.MultiplyBy(&rs, s);
  t.MultiplyBy(&m, rs);
  Matrix3x3 inv;
  m.Inverse(&inv);
  const FloatPoint p = inv.TransformPoint(m.TransformPoint({5, 6}));
  EXPECT_NEAR(p.mX, 5, 1e-4f);
  EXPECT_NEAR(p.mY, 6, 1e-4f);

  Matrix3x3 tiny;
  tiny.SetScale(1e-7f, 1e-7f);  // determinant 1e-14
  tiny.m[0][2] = 7;
  // inv still holds the previous inverse, so the check below also proves that all nine entries are
  // written, and the 7 in tiny must not leak into them.
  tiny.Inverse(&inv);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(inv.m[i][j], i == j ? 1.0f : 0.0f) << i << "," << j;
  }
}

TEST(RatioTest, LowestTerms) {
  // Each row gives a pair and its reduced form. The divisor may be negative: for 4 and -6 the
  // remainders run 4, -2, 0, and dividing by -2 gives -2 and 3. A zero on one side reduces the
  // other to 1.
  const struct {
    int32_t n, d, rn, rd;
  } cases[] = {
      {1024, 768, 4, 3},  {1280, 800, 8, 5}, {1920, 1080, 16, 9}, {1280, 1024, 5, 4},
      {5, 0, 1, 0},       {0, 5, 0, 1},      {7, 7, 1, 1},        {-4, 6, -2, 3},  // divisor sign from Euclid
      {4, -6, -2, 3},     {-4, -6, 2, 3},    {-2147483647 - 1, -1, -2147483647 - 1, 1},
      {0, 0, 0, 0},  // outside the domain: left alone
  };
  for (const auto& c : cases) {
    const Ratio r = Ratio::FromPair(c.n, c.d);
    EXPECT_EQ(r.mNumerator, c.rn) << c.n << "/" << c.d;
    EXPECT_EQ(r.mDenominator, c.rd) << c.n << "/" << c.d;
  }
  // A default Ratio is 1 to 1, the reduced form of any equal non-zero pair.
  EXPECT_EQ(Ratio(), Ratio::FromPair(3, 3));
}

}  // namespace
}  // namespace Orvo
