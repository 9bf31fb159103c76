// The preset particle effects of a game object ("ispy", "spark", "select"),
// run by the particle system of another object of its scene.

#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/game/SceneLookup.h"

namespace Orvo {

namespace {

// An endless emitter of the system started with one preset; null when the
// preset is not registered or the system has no emitter.
ParticleEmitter* StartEmitter(cParticleSystem& system, const char* presetName, float rate,
                              const ParticleShape& position, const ParticleShape& velocity, int life, int spread,
                              int delay) {
  ParticlePreset* preset = FindParticlePreset(presetName);
  // The preset is looked up first, so that no free emitter is taken from the system when there is
  // nothing to start it with.
  ParticleEmitter* emitter = preset != nullptr ? system.GetFreeEmitter() : nullptr;
  if (emitter == nullptr) return nullptr;
  emitter->Start(-1, rate, preset, position, velocity, life, spread, delay);
  return emitter;
}

}  // namespace

// Finds the system through its owner's id from the scene root. The early returns come before
// StopPresetEmitters, so a missing id, owner or system leaves the present emitters as they are; an
// unknown effect name stops them and starts none.
void SceneGameObject::StartPresetEffect() {
  const std::string systemId = GetProperty(*this, "_sObjSystem");
  if (systemId.empty()) return;
  auto* owner = dynamic_cast<SceneGameObject*>(SceneRootOf(*this)->FindObject(systemId));
  cParticleSystem* system = owner != nullptr ? owner->GetOwnParticleSystem() : nullptr;
  if (system == nullptr) return;
  StopPresetEmitters();
  const std::string effect = GetProperty(*this, "_sPresetEffect");
  const SceneQuad quad = GetLocalQuad();
  ParticleShape position;
  ParticleShape velocity;
  if (effect == "ispy") {
    // The corners go through world space into the owner's space, because the owner's system runs
    // the emitters.
    const SceneQuad q = owner->QuadWorldToLocal(QuadToWorld(quad));
    const FloatPoint* c = q.mCorners;
    // The rate follows the area: an upright quad of 200 by 100 gives 20000 x 0.00015 = 3. Both
    // emitters get this full rate.
    const float rate = (c[1].mX - c[0].mX) * (c[3].mY - c[0].mY) * 0.00015f;
    velocity.SetArc(0.0f, 0.0f, 0.1f, 0.0f, 1.0f, 1.0f);
    // Triangles 0-3-2 and 0-2-1 share the diagonal 0-2 and together cover the quad.
    position.SetTriangle(c[0].mX, c[0].mY, c[3].mX, c[3].mY, c[2].mX, c[2].mY);
    mPresetEmitter1 = StartEmitter(*system, "mark_ispy", rate, position, velocity, 2000, 1000, 0);
    position.SetTriangle(c[0].mX, c[0].mY, c[2].mX, c[2].mY, c[1].mX, c[1].mY);
    mPresetEmitter2 = StartEmitter(*system, "mark_ispy", rate, position, velocity, 2000, 1000, 0);
  } else if (effect == "spark" || effect == "select") {
    const ScenePoint centre = owner->WorldToLocal(mWorldMatrix.TransformPoint(QuadCentre(quad)));
    position.f1 = centre.mX;
    position.f2 = centre.mY;
    if (effect == "spark") {
      // The random delay, below 5000, keeps several sparks from starting in step.
      const int delay = RandomBelow(gEffectRandomSeed, 5000);
      mPresetEmitter1 = StartEmitter(*system, "mark_spark", 0.1f, position, velocity, 1000, 1000, delay);
    } else {
      mPresetEmitter1 = StartEmitter(*system, "mark_spark", 10.0f, position, velocity, 500, 500, 0);
    }
  }
  // The emitters belong to another object's system, so its life token is kept with them.
  if (mPresetEmitter1 != nullptr || mPresetEmitter2 != nullptr) mPresetSystemLife = owner->GetLifeToken();
}

}  // namespace Orvo
