#pragma once

// The 3 x 3 single-precision matrix of 2D affine transforms. Row-major; a
// point (x, y) is the column vector (x, y, 1), so m[0][2] and m[1][2] hold
// the translation.

namespace Orvo {

struct FloatPoint {
  float mX = 0.0f;
  float mY = 0.0f;
};

struct FloatVector3 {
  float mX = 0.0f;
  float mY = 0.0f;
  float mZ = 0.0f;
};

class Matrix3x3 {
 public:
  // Starts as the identity.
  Matrix3x3() { SetIdentity(); }

  void SetIdentity();
  // Each overwrites the whole matrix.
  void SetScale(float sx, float sy);
  void SetTranslation(float tx, float ty);
  // Radians; rows (c, s, 0), (-s, c, 0), (0, 0, 1).
  void SetRotation(float angle);
  // out = n x m; out may be neither operand.
  static void Multiply(Matrix3x3* out, const Matrix3x3& m, const Matrix3x3& n);
  // out = this x other (this applies last); out may be neither operand.
  void MultiplyBy(Matrix3x3* out, const Matrix3x3& other) const;
  // Through the adjugate; the identity when |determinant| < 1e-12, so a
  // collapsed matrix never yields infinities.
  void Inverse(Matrix3x3* out) const;
  void Assign(const Matrix3x3& other);
  // Uses the top two rows only.
  FloatPoint TransformPoint(const FloatPoint& point) const;
  FloatVector3 TransformVector(float x, float y, float z) const;

  float m[3][3];
};

}  // namespace Orvo
