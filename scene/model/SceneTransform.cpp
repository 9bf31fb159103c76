// Combining the animated and the base transform of a scene object.

#include "scene/model/SceneTransform.h"

#include <cmath>

namespace Orvo {

void SceneTransform::Compose(const SceneTransform& a, const SceneTransform& b) {
  constexpr float kTwoPi = 6.2831855f;
  mPosition = {a.mPosition.mX + b.mPosition.mX, a.mPosition.mY + b.mPosition.mY};
  mCenter = {a.mCenter.mX + b.mCenter.mX, a.mCenter.mY + b.mCenter.mY};
  mScale = {a.mScale.mX * b.mScale.mX, a.mScale.mY * b.mScale.mY};
  mAngle = std::fmod(a.mAngle + b.mAngle + kTwoPi, kTwoPi);
}

int32_t MultiplyChannel(int32_t a, int32_t b) {
  // Wide, so channels outside 0..255 from a scene file cannot overflow.
  return static_cast<int32_t>(static_cast<int64_t>(a) * b / 255);
}

RgbaColor MultiplyColors(const RgbaColor& a, const RgbaColor& b) {
  return RgbaColor(MultiplyChannel(a.mRed, b.mRed), MultiplyChannel(a.mGreen, b.mGreen),
                   MultiplyChannel(a.mBlue, b.mBlue), MultiplyChannel(a.mAlpha, b.mAlpha));
}

void SceneTransform::CombineColor(const SceneTransform& a, const SceneTransform& b) {
  mColor = MultiplyColors(a.mColor, b.mColor);
  mInherit = a.mInherit && b.mInherit;
  mVisible = a.mVisible && b.mVisible;
}

}  // namespace Orvo
