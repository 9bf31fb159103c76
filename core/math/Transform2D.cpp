/*
 * Accumulates translations, rotations and scalings into one matrix: each step fills in a fresh
 * identity matrix and hands it to Apply.
 */
#include "core/math/Transform2D.h"

#include <cmath>

namespace Orvo {

void Transform2D::Apply(const Matrix3x3& step) {
  // Multiply may not write into an operand, so the product step x this is formed in a temporary
  // and copied back.
  Matrix3x3 result;
  Multiply(&result, *this, step);
  Assign(result);
}

void Transform2D::Translate(float tx, float ty) {
  Matrix3x3 t;
  t.m[0][2] = tx;
  t.m[1][2] = ty;
  Apply(t);
}

void Transform2D::Rotate(float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  Matrix3x3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  Apply(r);
}

void Transform2D::Scale(float sx, float sy) {
  Matrix3x3 s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  Apply(s);
}

}  // namespace Orvo
