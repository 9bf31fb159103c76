#pragma once

// Scene type "force": an attractor that pulls the particles of a named
// particle-system object towards its own position (only particles whose
// emitter asked for "ext_force"). Its strength and damping can ramp from
// the plain values over a time after it is shown.

#include <cstdint>
#include <memory>
#include <string>

#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneParticleSystem;

class SceneParticleForce : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeParticleForce;

  SceneParticleForce(AnimationCore* owner, bool init);
  ~SceneParticleForce() override;

  // "_objSystemName", "_fForce", "_fRadius", "_fDeltaForce", "_iLifeTime",
  // "_fDamp".
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void OnInit() override;
  // Showing starts the ramp again.
  void SetVisible(bool visible) override;

  // The strength and damping of the present step.
  float CurrentStrength() const;
  float CurrentDamping() const;
  SceneParticleSystem* GetSystemObject() const;

  std::string mSystemName;
  float mStrength = 1.0f;
  float mRadius = 2000.0f;
  float mStrengthChange = 0.0f;
  int32_t mRampTime = 0;
  int32_t mRampTimer = 0;
  float mDamping = 1.0f;

 private:
  SceneParticleSystem* mSystemObject = nullptr;
  std::weak_ptr<void> mSystemLife;
};

}  // namespace Orvo
