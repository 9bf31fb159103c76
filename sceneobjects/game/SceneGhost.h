#pragma once

// Scene type "ghost": in place of its texture the object draws several
// echoes of it on an ellipse around itself that turns, breathes (its radii
// swing) and can flicker (an alpha swing) and jitter: a ghostly shimmer.

#include <cstdint>
#include <string>

#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneGhost : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeGhost;
  // More echoes than this are not drawn, whatever a scene file asks.
  static constexpr int32_t kMaxEchoes = 256;

  SceneGhost(AnimationCore* owner, bool init);
  ~SceneGhost() override;

  // "_iNum", "_Period", "_PeriodAmp", "_vAmp", "_vAmpBase",
  // "_PeriodOpacity", "_OpacityDelta", "_vNoise".
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  // Takes the effective colour as the echoes' colour.
  void OnLoaded() override;

  // The echoes' radii now (x, y).
  ScenePoint CurrentRadii() const;
  // The echoes' alpha now.
  int32_t CurrentAlpha() const;

  int32_t mEchoes = 5;
  int32_t mTurnPeriod = 500;
  int32_t mRadiusPeriod = 250;
  ScenePoint mAmplitude{1.0f, 1.0f};
  ScenePoint mAmplitudeBase{0.0f, 0.0f};
  int32_t mOpacityPeriod = 0;
  int32_t mOpacityDelta = 0;
  ScenePoint mNoise{0.0f, 0.0f};
  int32_t mTurnClock = 0;
  int32_t mRadiusClock = 0;
  int32_t mOpacityClock = 0;
  RgbaColor mGhostColor{255, 255, 255, 255};
};

}  // namespace Orvo
