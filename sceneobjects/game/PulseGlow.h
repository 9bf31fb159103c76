#pragma once

// The glowing halo of a flying item: an image drawn centred at a point,
// turning, and either pulsing in size and colour on a sine (looping) or
// ramping once from one size and colour to another. Colours are given as
// hue, saturation, lightness and alpha (each 0..255). PulseGlowPool is a
// fixed array of such halos with one shared transform, for the game screen.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"

namespace Orvo {

class Graphics;
class Image;

// Hue, saturation, lightness and alpha, each 0..255.
struct HslaColor {
  int32_t hue = 0;
  int32_t saturation = 0;
  int32_t lightness = 0;
  int32_t alpha = 255;
};

class PulseGlow {
 public:
  static constexpr uint8_t kLoop = 1;
  static constexpr uint8_t kRamp = 2;

  // A duration below one 10 ms step counts as one step, so neither the
  // angle step nor the pulse ever divides by zero.
  void Start(Image* image, FloatPoint position, int32_t duration, float startAngle, float endAngle, float sizeBase,
             float sizeAmplitude, const HslaColor& from, const HslaColor& to, bool loop, bool ramp);
  // A ramp from the present size and colour (at full alpha) to the colour,
  // growing by sizeGrowth pixels, turning at the same speed as before.
  void Retarget(const HslaColor& to, int32_t duration, float sizeGrowth);
  // One 10 ms step; a finished ramp or pulse becomes inactive.
  void Update();
  void Draw(Graphics& g, const Matrix3x3& parent) const;

  // The halo's size in pixels now (the image width times the scale).
  float GetSize() const;

  int32_t mTime = 0;
  int32_t mDuration = 0;
  FloatPoint mPosition;
  float mAngle = 0.0f;
  float mAngleStep = 0.0f;
  float mSizeBase = 0.0f;
  float mSizeAmplitude = 0.0f;
  float mScale = 0.0f;
  int32_t mColor[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  int32_t mColorFrom[4] = {0, 0, 0, 0};
  int32_t mColorTo[4] = {0, 0, 0, 0};
  float mColorDelta[4] = {0, 0, 0, 0};
  Image* mImage = nullptr;  // not owned
  int32_t mActive = 0;
  uint8_t mFlags = 0;

 private:
  void SetColorRange(const int32_t from[4], const int32_t to[4]);
};

class PulseGlowPool {
 public:
  explicit PulseGlowPool(int32_t count);
  ~PulseGlowPool();

  // Every element inactive.
  void Reset();
  void Update();
  // Colourised and additive, every active element through the transform.
  void Draw(Graphics& g);

  int32_t GetCount() const { return static_cast<int32_t>(mElements.size()); }
  PulseGlow& GetElement(int32_t index) { return mElements[static_cast<size_t>(index)]; }

  Matrix3x3 mTransform;

 private:
  std::vector<PulseGlow> mElements;
};

}  // namespace Orvo
