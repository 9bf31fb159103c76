#pragma once

// Points of scene geometry, the fast approximate square root the engine
// measures distances with, and the segment crossing test. Quads are the
// drawing code's SceneQuad, since transformed drawing draws on them.

#include "core/math/Matrix3x3.h"
#include "render/graphics/GraphicsQuad.h"

namespace Orvo {

// A point (or vector) in scene pixels, x right and y down.
struct ScenePoint {
  float mX = 0.0f;
  float mY = 0.0f;

  ScenePoint() = default;
  ScenePoint(float x, float y) : mX(x), mY(y) {}
  ScenePoint(const FloatPoint& p) : mX(p.mX), mY(p.mY) {}  // NOLINT: the matrices' own point type
  operator FloatPoint() const { return FloatPoint{mX, mY}; }

  bool Equals(const ScenePoint& other) const { return mX == other.mX && mY == other.mY; }
  // Lengths through FastInverseSqrt: within about 0.6 %.
  float Length() const;
  float Distance(const ScenePoint& other) const;
  // Scales the vector to the given length.
  void Normalize(float length);
};

// The distance functions know the same record by this name.
using Vector2 = ScenePoint;

// SceneQuad (corners top-left, top-right, bottom-right, bottom-left) and
// TransformSceneQuad live with the drawing code, which draws on quads.

// About 1/sqrt(v); exact for powers of 4, a very large value for 0.
float FastInverseSqrt(float v);

// True when segment 1-2 meets segment 3-4, end points included; parallel and
// collinear segments never do.
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// The mean of the four corners.
ScenePoint QuadCentre(const SceneQuad& quad);
// One quad holds all four corners of the other (SceneQuad::Contains), or an
// edge of one crosses an edge of the other.
bool QuadsOverlap(const SceneQuad& a, const SceneQuad& b);

}  // namespace Orvo
