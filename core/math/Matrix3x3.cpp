/*
 * Fills, multiplies and inverts 3 x 3 float matrices and applies them to points and vectors. The
 * setters start from the identity and then write just the cells that differ. Products go through
 * the static Multiply, which writes its output while it still reads its operands.
 */
#include "core/math/Matrix3x3.h"

#include <cmath>

namespace Orvo {

void Matrix3x3::SetIdentity() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
  }
}

void Matrix3x3::SetScale(float sx, float sy) {
  SetIdentity();
  m[0][0] = sx;
  m[1][1] = sy;
}

void Matrix3x3::SetTranslation(float tx, float ty) {
  SetIdentity();
  m[0][2] = tx;
  m[1][2] = ty;
}

void Matrix3x3::SetRotation(float angle) {
  SetIdentity();
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
}

// Passing other first and this matrix second makes Multiply form this x other.
void Matrix3x3::MultiplyBy(Matrix3x3* out, const Matrix3x3& other) const { Multiply(out, other, *this); }

// The cofactors c00, c01 and c02 serve twice: they give the determinant and, scaled, the first
// column of the result. out must be a different matrix, because later lines still read m after out
// has been written.
void Matrix3x3::Inverse(Matrix3x3* out) const {
  const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (std::fabs(det) < 1e-12f) {
    out->SetIdentity();
    return;
  }
  const float inv = 1.0f / det;
  out->m[0][0] = c00 * inv;
  out->m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
  out->m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
  out->m[1][0] = c01 * inv;
  out->m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
  out->m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
  out->m[2][0] = c02 * inv;
  out->m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
  out->m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
}

void Matrix3x3::Multiply(Matrix3x3* out, const Matrix3x3& m, const Matrix3x3& n) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = n.m[i][0] * m.m[0][j];
      sum += n.m[i][1] * m.m[1][j];
      sum += n.m[i][2] * m.m[2][j];
      out->m[i][j] = sum;
    }
  }
}

void Matrix3x3::Assign(const Matrix3x3& other) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = other.m[i][j];
  }
}

FloatPoint Matrix3x3::TransformPoint(const FloatPoint& p) const {
  // The third coordinate counts as 1, so the translation is added unscaled: scale 2 with
  // translation (5, 0) takes (3, 1) to (11, 2).
  return FloatPoint{m[0][0] * p.mX + m[0][1] * p.mY + m[0][2], m[1][0] * p.mX + m[1][1] * p.mY + m[1][2]};
}

FloatVector3 Matrix3x3::TransformVector(float x, float y, float z) const {
  return FloatVector3{m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
                      m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

}  // namespace Orvo
