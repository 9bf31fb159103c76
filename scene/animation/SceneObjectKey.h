#pragma once

// One key frame: a full set of animated values of an object at a frame
// index. Object classes with more animated values derive their own keys and
// extend the four operations.

#include <cstdint>
#include <string>

#include "render/image/RgbaColor.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class SceneObjectKey {
 public:
  // The frame of a key no "frame" attribute placed: after every other key.
  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

  // The frame index is kNoFrame; with init the values take their defaults.
  explicit SceneObjectKey(bool init = true);
  virtual ~SceneObjectKey() = default;

  // Every value but the frame index back to its default.
  virtual void Reset();
  // Copies every value but the frame index; false for a null key.
  virtual bool CopyFrom(const SceneObjectKey* key);
  // This = a blended towards b by t (t may pass 1: extrapolation). The
  // centre is not written; inherit and visible come from a.
  virtual bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t);
  // One attribute of a "key" element; false for an unknown name or a value
  // that does not parse.
  virtual bool SetAttribute(const std::string& name, const std::string& value);

  // Interpolate with t eased by acc: acc 0.5 is linear, 0 starts slowly,
  // 1 ends slowly.
  void InterpolateEased(const SceneObjectKey& a, const SceneObjectKey& b, float t, float acc);

  ScenePoint mPosition;
  ScenePoint mCenter;
  ScenePoint mScale{1.0f, 1.0f};
  float mAngle = 0.0f;
  RgbaColor mColor{255, 255, 255, 255};
  bool mInherit = false;
  bool mVisible = true;
  uint32_t mFrame = kNoFrame;
  // 1 blends from this key to the next; anything else holds this key.
  int32_t mInterpolation = 1;
  float mAcc = 0.5f;
};

// Each channel a + (b - a) x t, truncated toward zero.
RgbaColor LerpColor(const RgbaColor& a, const RgbaColor& b, float t);

// The eased parameter t x (t + (1 - t) x 2 x acc).
float EaseParameter(float t, float acc);

}  // namespace Orvo
