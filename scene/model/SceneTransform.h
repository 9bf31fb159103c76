#pragma once

// The placement and tint record of a scene object. Each object holds three:
// the one its animation writes, its own, and the two combined.

#include <cstdint>

#include "render/image/RgbaColor.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

// a x b / 255 per channel, truncated toward zero.
int32_t MultiplyChannel(int32_t a, int32_t b);
RgbaColor MultiplyColors(const RgbaColor& a, const RgbaColor& b);

struct SceneTransform {
  ScenePoint mPosition;
  ScenePoint mCenter;  // pivot of rotation and scale, in the object's own space
  ScenePoint mScale{1.0f, 1.0f};
  float mAngle = 0.0f;  // radians
  RgbaColor mColor{255, 255, 255, 255};
  bool mInherit = false;  // take the parent's colour and visibility
  bool mVisible = true;

  // Geometry of a combined with b: positions and centres add, scales
  // multiply, the angle is kept in [0, 2 pi) for sums above -2 pi.
  // Colour and flags are left alone.
  void Compose(const SceneTransform& a, const SceneTransform& b);
  // Colour channels a x b / 255, and both flags ANDed; geometry left alone.
  void CombineColor(const SceneTransform& a, const SceneTransform& b);
};

}  // namespace Orvo
