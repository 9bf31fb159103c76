#pragma once

// A matrix built up step by step. Each step pre-multiplies, so the newest
// step applies last to the points: Translate then Scale scales the
// translated point.

#include "core/math/Matrix3x3.h"

namespace Orvo {

class Transform2D : public Matrix3x3 {
 public:
  Transform2D() = default;  // the identity

  void Translate(float tx, float ty);
  // Radians; rows (c, s, 0), (-s, c, 0), (0, 0, 1).
  void Rotate(float angle);
  void Scale(float sx, float sy);

 private:
  void Apply(const Matrix3x3& step);
};

}  // namespace Orvo
