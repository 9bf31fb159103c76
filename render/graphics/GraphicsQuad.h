#pragma once

#include "core/math/Matrix3x3.h"

namespace Orvo {

// Four corners in the order top-left, top-right, bottom-right, bottom-left;
// the shape that transformed images and fills are drawn on. It may become any
// quadrilateral once mapped through a matrix. The scene engine builds and
// tests quads; drawing only reads the corners.
struct SceneQuad {
  FloatPoint mCorners[4];

  // Centred on the origin; 0 x 0 gives four points at the origin.
  void SetCentered(float width, float height);
  // Strictly inside: every edge's cross product with the point must reach
  // 1e-8, so points on an edge are outside and a quad whose corners run the
  // other way round (a mirrored object) contains nothing.
  bool Contains(const FloatPoint& point) const;
};

// Each corner through the matrix, in the same order; out may be in.
void TransformSceneQuad(SceneQuad* out, const Matrix3x3& matrix, const SceneQuad& in);

}  // namespace Orvo
