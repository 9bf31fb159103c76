#pragma once

// Scene type "particle_system": one particle pool, placed by the object's
// world transform and tinted by its colour, advanced and drawn while the
// object is visible. Emitter and force objects of the scene feed and pull it;
// clickable objects run their preset effects in it.

#include <cstdint>
#include <string>

#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneParticleSystem : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeParticleSystem;
  // Pools larger than these are not made, whatever a scene file asks.
  static constexpr int32_t kMaxParticles = 100000;
  static constexpr int32_t kMaxEmitters = 10000;

  SceneParticleSystem(AnimationCore* owner, bool init);
  ~SceneParticleSystem() override;

  // "_iNumPart" and "_iNumEmitter".
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  // The particles only, through the object's matrix and colour.
  void Draw(Graphics& g) override;
  // Makes the pools.
  void OnInit() override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;
  cParticleSystem* GetOwnParticleSystem() override { return &mSystem; }

  int32_t mParticleCount = 100;
  int32_t mEmitterCount = 1;
  cParticleSystem mSystem;

 private:
  // Transform and colour multipliers from the object.
  void FollowObject();
};

// The particle-system object an emitter or force names, else its parent when
// that is one; null when neither.
SceneParticleSystem* BindParticleSystem(SceneObject& user, const std::string& name);

}  // namespace Orvo
