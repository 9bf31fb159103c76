// Building, testing and mapping the four-corner quads of scene geometry.

#include "render/graphics/GraphicsQuad.h"

namespace Orvo {

// A width of 4 and a height of 2 give (-2, -1), (2, -1), (2, 1) and (-2, 1).
void SceneQuad::SetCentered(float width, float height) {
  const float hw = width / 2;
  const float hh = height / 2;
  mCorners[0] = {-hw, -hh};
  mCorners[1] = {hw, -hh};
  mCorners[2] = {hw, hh};
  mCorners[3] = {-hw, hh};
}

bool SceneQuad::Contains(const FloatPoint& point) const {
  for (int i = 0; i < 4; ++i) {
    const FloatPoint& start = mCorners[i];
    const FloatPoint& end = mCorners[(i + 1) % 4];
    // For the top edge of that 4 x 2 quad and the origin this is 4 * 1 - 0 * 2 = 4, so the origin
    // is inside.
    const float cross = (end.mX - start.mX) * (point.mY - start.mY) - (end.mY - start.mY) * (point.mX - start.mX);
    // Negating the test, instead of writing cross < 1e-8f, also rejects a cross product that is
    // not a number.
    if (!(cross >= 1e-8f)) return false;
  }
  return true;
}

void TransformSceneQuad(SceneQuad* out, const Matrix3x3& matrix, const SceneQuad& in) {
  for (int i = 0; i < 4; ++i) out->mCorners[i] = matrix.TransformPoint(in.mCorners[i]);
}

}  // namespace Orvo
