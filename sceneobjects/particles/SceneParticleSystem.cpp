// The particle-system object: its pools, steps and drawing, and how emitters
// and forces find it.

#include "sceneobjects/particles/SceneParticleSystem.h"

#include <algorithm>

#include "core/util/StringUtils.h"
#include "sceneobjects/game/SceneLookup.h"

namespace Orvo {

// Ties a particle pool to a scene object. The attributes set the two pool sizes, OnInit builds the
// pools from them, Update steps the particles and Draw hands over the object's matrix and colour
// before painting. The sizes have to be set before OnInit, as no later step here applies them.
// Emitters and forces find the system through BindParticleSystem.
SceneParticleSystem::SceneParticleSystem(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  mSystem.mEnabled = true;
  if (init) InitObject();
}

SceneParticleSystem::~SceneParticleSystem() = default;

bool SceneParticleSystem::SetAttribute(const std::string& name, const std::string& value) {
  int32_t* field = name == "_iNumPart" ? &mParticleCount : name == "_iNumEmitter" ? &mEmitterCount : nullptr;
  if (field == nullptr) return SceneGameObject::SetAttribute(name, value);
  int number = 0;
  ParseInt(value, &number);
  *field = number;
  return true;
}

void SceneParticleSystem::FollowObject() {
  mSystem.mTransform = mWorldMatrix;
  // This is 1/255, so a colour channel of 255 becomes about 1 and 128 about 0.5.
  const float perChannel = 0.003921569f;
  mSystem.mRedMultiplier = static_cast<float>(mEffectiveColor.mRed) * perChannel;
  mSystem.mGreenMultiplier = static_cast<float>(mEffectiveColor.mGreen) * perChannel;
  mSystem.mBlueMultiplier = static_cast<float>(mEffectiveColor.mBlue) * perChannel;
  mSystem.mAlphaMultiplier = static_cast<float>(mEffectiveColor.mAlpha) * perChannel;
}

void SceneParticleSystem::OnInit() {
  SceneGameObject::OnInit();
  // A negative count becomes 0 and a request for 250000 particles becomes 100000. The members
  // themselves keep the requested numbers.
  mSystem.Init(std::clamp(mParticleCount, 0, kMaxParticles), std::clamp(mEmitterCount, 0, kMaxEmitters));
  FollowObject();
}

void SceneParticleSystem::Update(float dt) {
  SceneGameObject::Update(dt);
  if (IsEffectivelyVisible()) mSystem.Update();
}

void SceneParticleSystem::Draw(Graphics& g) {
  if (!IsEffectivelyVisible()) return;
  // Taken over again before each drawing, so that movement and colour changes since OnInit show.
  FollowObject();
  mSystem.Draw(g);
}

SceneObject* SceneParticleSystem::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneGameObject::Clone(newId, newParent);
  // The cast also covers a null copy. Only the sizes are carried over here, not the live
  // particles.
  if (auto* system = dynamic_cast<SceneParticleSystem*>(copy)) {
    system->mParticleCount = mParticleCount;
    system->mEmitterCount = mEmitterCount;
  }
  return copy;
}

SceneParticleSystem* BindParticleSystem(SceneObject& user, const std::string& name) {
  // An object that has the name but is of another type fails the cast, and the parent is tried
  // instead.
  if (auto* system = dynamic_cast<SceneParticleSystem*>(FindInScene(user, name))) return system;
  return dynamic_cast<SceneParticleSystem*>(user.mParent);
}

}  // namespace Orvo
