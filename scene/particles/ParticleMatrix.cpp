// A particle's drawing matrix, directly and as a product of matrices.

#include "scene/particles/ParticleMatrix.h"

#include <cmath>

namespace Orvo {

namespace {

// M = X x M: X applies after everything already in M.
void ApplyAfter(Matrix3x3& m, const Matrix3x3& x) {
  Matrix3x3 out;
  x.MultiplyBy(&out, m);
  m = out;
}

}  // namespace

Matrix3x3 ParticleMatrixByProducts(const ParticlePlacement& p, const Matrix3x3& systemTransform) {
  Matrix3x3 matrix;
  if (p.baseTransform != nullptr) ApplyAfter(matrix, *p.baseTransform);
  if (p.rotate) {
    Matrix3x3 rotation;
    rotation.SetRotation(p.angle);
    ApplyAfter(matrix, rotation);
  }
  if (p.scale) {
    Matrix3x3 scale;
    scale.SetScale(p.scaleX, p.scaleY);
    ApplyAfter(matrix, scale);
  }
  Matrix3x3 translation;
  translation.SetTranslation(p.x, p.y);
  ApplyAfter(matrix, translation);
  ApplyAfter(matrix, systemTransform);
  return matrix;
}

Matrix3x3 ParticleMatrix(const ParticlePlacement& p, const Matrix3x3& systemTransform) {
  if (p.baseTransform != nullptr) return ParticleMatrixByProducts(p, systemTransform);
  // Scale after rotation, then the move: every entry of those products is one
  // product or a copy (the other terms are exact zeros), so the values are the
  // products' own.
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  if (p.rotate) {
    const float cosine = std::cos(p.angle);
    const float sine = std::sin(p.angle);
    a = cosine;
    b = sine;
    c = -sine;
    d = cosine;
  }
  if (p.scale) {
    a = p.scaleX * a;
    b = p.scaleX * b;
    c = p.scaleY * c;
    d = p.scaleY * d;
  }
  Matrix3x3 placed;
  placed.m[0][0] = a;
  placed.m[0][1] = b;
  placed.m[0][2] = p.x;
  placed.m[1][0] = c;
  placed.m[1][1] = d;
  placed.m[1][2] = p.y;
  placed.m[2][0] = 0.0f;
  placed.m[2][1] = 0.0f;
  placed.m[2][2] = 1.0f;
  Matrix3x3 matrix;
  systemTransform.MultiplyBy(&matrix, placed);
  return matrix;
}

}  // namespace Orvo
