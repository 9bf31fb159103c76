// A particle's drawing matrix built directly against the product of one
// matrix per part, entry for entry.

#include <gtest/gtest.h>

#include <vector>

#include "scene/particles/ParticleMatrix.h"

namespace Orvo {
namespace {

// Compares the two ways of building a particle's matrix on each pairing of a placement with a
// system transform. Affine fills the upper two rows of a matrix and leaves the third as default
// construction gives it. The test copies a row of plain values into a ParticlePlacement, then
// hands the same placement and system matrix to both functions.
Matrix3x3 Affine(float a, float b, float tx, float c, float d, float ty) {
  Matrix3x3 m;
  m.m[0][0] = a;
  m.m[0][1] = b;
  m.m[0][2] = tx;
  m.m[1][0] = c;
  m.m[1][1] = d;
  m.m[1][2] = ty;
  return m;
}

TEST(ParticleMatrix, DirectFormGivesTheProductsValues) {
  const Matrix3x3 base = Affine(0.5f, 0.25f, 3.0f, -0.125f, 2.0f, -7.5f);
  struct Case {
    bool base, rotate;
    float angle;
    bool scale;
    float scaleX, scaleY;
    float x, y;
  };
  // The rows go where rounding would show: a negative and a zero scale, an angle near pi, scales
  // of 0.001 and 250 together, positions of 100000.
  const std::vector<Case> cases = {
      {false, false, 0.0f, false, 1.0f, 1.0f, 512.25f, 300.75f},
      {false, true, 0.7f, false, 1.0f, 1.0f, -3.5f, 800.0f},
      {false, true, 5.9f, true, 0.9f, 1.1f, 12.125f, 7.0f},
      {false, true, -2.3f, true, -0.5f, 0.0f, 1023.9f, -15.0f},
      {false, false, 0.0f, true, 3.0f, 0.1f, 0.0f, 0.0f},
      {false, true, 3.1415927f, true, 1e-3f, 250.0f, 1e5f, -1e5f},
      {true, true, 1.0f, true, 2.0f, 0.5f, 40.0f, 60.0f},
      {true, false, 0.0f, false, 1.0f, 1.0f, -1.0f, 1.0f},
  };
  const std::vector<Matrix3x3> systems = {Matrix3x3(), Affine(1, 0, 112.5f, 0, 1, -40.25f),
                                          Affine(1.25f, 0, 0, 0, 1, 0), Affine(0.8f, -0.6f, 10, 0.6f, 0.8f, 20)};
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    ParticlePlacement p;
    p.baseTransform = c.base ? &base : nullptr;
    p.rotate = c.rotate;
    p.angle = c.angle;
    p.scale = c.scale;
    p.scaleX = c.scaleX;
    p.scaleY = c.scaleY;
    p.x = c.x;
    p.y = c.y;
    for (size_t s = 0; s < systems.size(); ++s) {
      // ASSERT_EQ allows no tolerance, so regrouping the float operations in either function can
      // fail here.
      const Matrix3x3 direct = ParticleMatrix(p, systems[s]);
      const Matrix3x3 products = ParticleMatrixByProducts(p, systems[s]);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          ASSERT_EQ(direct.m[i][j], products.m[i][j]) << "case " << n << " system " << s << " entry " << i << j;
    }
  }
}

}  // namespace
}  // namespace Orvo
