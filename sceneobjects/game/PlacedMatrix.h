#pragma once

// The matrix that draws a picture centred on the origin turned, scaled and
// moved to a point of a parent space: parent x translation x scale x
// rotation. Halos, flock members and the spark flash are all drawn so.

#include "core/math/Matrix3x3.h"
#include "core/math/Transform2D.h"

namespace Orvo {

inline Matrix3x3 PlacedMatrix(const Matrix3x3& parent, FloatPoint at, float scaleX, float scaleY, float angle) {
  Transform2D steps;
  steps.Rotate(angle);
  steps.Scale(scaleX, scaleY);
  steps.Translate(at.mX, at.mY);
  Matrix3x3 matrix;
  parent.MultiplyBy(&matrix, steps);
  return matrix;
}

}  // namespace Orvo
