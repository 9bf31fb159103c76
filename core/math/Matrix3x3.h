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
  // out = n x m; out may be neither operand.
  static void Multiply(Matrix3x3* out, const Matrix3x3& m, const Matrix3x3& n);
  void Assign(const Matrix3x3& other);
  // Uses the top two rows only.
  FloatPoint TransformPoint(const FloatPoint& point) const;
  FloatVector3 TransformVector(float x, float y, float z) const;

  float m[3][3];
};

}  // namespace Orvo
