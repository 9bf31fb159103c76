// The force object: its attributes, the ramp of strength and damping, and
// the pull on its system's particles.

#include "sceneobjects/particles/SceneParticleForce.h"

#include <algorithm>
#include <utility>

#include "core/util/StringUtils.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

// Pulls the particles of one bound system towards this object's world origin on each update.
// OnInit binds the system by the name given in the attributes, and from then on GetSystemObject
// hands it out under the guard of a weak token. While the object is visible its timer climbs to
// the ramp time, and the two Current methods turn that timer into the strength and damping of the
// step.
SceneParticleForce::SceneParticleForce(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneParticleForce::~SceneParticleForce() = default;

bool SceneParticleForce::SetAttribute(const std::string& name, const std::string& value) {
  const std::pair<const char*, float*> floats[] = {
      {"_fForce", &mStrength}, {"_fRadius", &mRadius}, {"_fDeltaForce", &mStrengthChange}, {"_fDamp", &mDamping}};
  for (const auto& [attribute, field] : floats) {
    if (name == attribute) {
      ParseFloat(value, field);
      return true;
    }
  }
  if (name == "_iLifeTime") {
    int number = 0;
    ParseInt(value, &number);
    mRampTime = number;
    return true;
  }
  if (name == "_objSystemName") {
    mSystemName = value;
    return true;
  }
  return SceneGameObject::SetAttribute(name, value);
}

void SceneParticleForce::OnInit() {
  SceneGameObject::OnInit();
  mSystemObject = BindParticleSystem(*this, mSystemName);
  // Once the token has expired GetSystemObject returns null, so the raw pointer is no longer
  // followed. With no system found, the empty token counts as expired from the start.
  mSystemLife = mSystemObject != nullptr ? mSystemObject->GetLifeToken() : std::weak_ptr<void>();
}

SceneParticleSystem* SceneParticleForce::GetSystemObject() const {
  return mSystemLife.expired() ? nullptr : mSystemObject;
}

void SceneParticleForce::SetVisible(bool visible) {
  const bool wasVisible = IsEffectivelyVisible();
  SceneGameObject::SetVisible(visible);
  // An object that was already effectively visible keeps its place in the ramp.
  if (visible && !wasVisible) mRampTimer = 0;
}

float SceneParticleForce::CurrentStrength() const {
  // Strength 2 with a change of 3 over a ramp time of 100 gives 3.5 at timer 50 and stays at 5
  // from 100 on.
  if (mRampTime > 0 && mRampTimer < mRampTime)
    return mStrength + mStrengthChange * static_cast<float>(mRampTimer) / static_cast<float>(mRampTime);
  return mRampTime > 0 ? mStrength + mStrengthChange : mStrength;
}

float SceneParticleForce::CurrentDamping() const {
  // The ramp starts from a factor of 1: with damping 0.8 it is at 0.9 halfway.
  if (mRampTime > 0 && mRampTimer < mRampTime)
    return 1.0f + (mDamping - 1.0f) * static_cast<float>(mRampTimer) / static_cast<float>(mRampTime);
  return mDamping;
}

void SceneParticleForce::Update(float dt) {
  SceneGameObject::Update(dt);
  if (!IsEffectivelyVisible()) return;
  // Each visible update adds 10 whatever dt is, capped at the end: a ramp time of 25 goes 10, 20,
  // 25.
  if (mRampTime > 0) mRampTimer = std::min(mRampTimer + 10, mRampTime);
  SceneParticleSystem* system = GetSystemObject();
  // A radius of 0 has no pull to scale; it would only send particles to
  // infinity.
  if (system == nullptr || mRadius == 0.0f) return;
  const ScenePoint at = system->WorldToLocal(GetWorldOrigin());
  system->mSystem.AttractDamped(at, CurrentStrength(), mRadius, CurrentDamping());
}

}  // namespace Orvo
