// Running a show or hide effect on a scene object: starting it (also the
// built-in show and hide, which reverse each other mid-way), stepping it in
// milliseconds onto the object's base colour, scale, position, visibility or
// dissolve mesh, starting its particle bursts, and reporting its end.

#include <cmath>

#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {

namespace {

RgbaColor White(int32_t alpha) { return RgbaColor(255, 255, 255, alpha); }


void SetBaseScaleAndPosition(SceneObject& o, float s, float x, float y) {
  o.mBaseTransform.mScale = ScenePoint(s, s);
  o.mBaseTransform.mPosition = ScenePoint(x, y);
  o.UpdateTransformTree();
}

// Every burst of the effect on a ring around the centre of the object's quad,
// in the particle system's space.
void StartBursts(const SceneEffect& effect, const SceneObject& object, cParticleSystem& particles) {
  Matrix3x3 toParticles;
  particles.mTransform.Inverse(&toParticles);
  const SceneQuad world = object.GetWorldQuad();
  FloatPoint corners[4];
  FloatPoint centre{0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    corners[i] = toParticles.TransformPoint(world.mCorners[i]);
    centre.mX += corners[i].mX * 0.25f;
    centre.mY += corners[i].mY * 0.25f;
  }
  const float dx = corners[0].mX - centre.mX, dy = corners[0].mY - centre.mY;
  const float radius = std::sqrt(dx * dx + dy * dy);
  for (const SceneEffectBurst& burst : effect.GetBursts()) {
    ParticleEmitter* emitter = particles.GetFreeEmitter();
    if (emitter == nullptr) return;
    ParticlePreset* preset = FindParticlePreset(burst.preset);
    if (preset == nullptr) continue;  // an unknown preset emits nothing
    const ParticleShape ring = ParticleShape::InitAlign(centre.mX, centre.mY, 0.0f, radius * burst.radiusFactor,
                                                        burst.speedMin, burst.speedMax, burst.angleMin,
                                                        burst.angleMax);
    emitter->Start(burst.emitterLife, burst.rate, preset, ring, burst.velocityShape, burst.life, burst.lifeSpread,
                   burst.startDelay);
  }
}

void ApplyRunningState(const SceneEffect& effect, SceneObject& o, int32_t t, cParticleSystem* particles) {
  const int32_t d = effect.GetDuration();
  switch (effect.GetType()) {
    case SceneEffect::kFadeIn:
      o.SetBaseColor(White(t * 255 / d));
      break;
    case SceneEffect::kFadeOut:
    case SceneEffect::kBurstFadeOut:
      o.SetBaseColor(White((d - t) * 255 / d));
      break;
    case SceneEffect::kGrow:
    case SceneEffect::kShrink: {
      const int32_t part = effect.GetType() == SceneEffect::kGrow ? t : d - t;
      const float s = std::sqrt(static_cast<float>(part) / static_cast<float>(d));
      o.SetBaseColor(White(RoundHalfToEven(s * 255.0f)));
      SetBaseScaleAndPosition(o, s, (1.0f - s) * o.mEffectOffset.mX, (1.0f - s) * o.mEffectOffset.mY);
      break;
    }
    case SceneEffect::kDissolve:
    case SceneEffect::kRise:
      if (!o.mEffectMesh) {
        o.StartDissolve(&effect, particles);
      } else {
        o.mEffectMesh->SetMatrix(o.mWorldMatrix);
        o.mEffectMesh->SetProgress(t);
      }
      break;
    default:
      break;
  }
}

void ApplyFinalState(const SceneEffect& effect, SceneObject& o) {
  switch (effect.GetType()) {
    case SceneEffect::kFadeIn:
    case SceneEffect::kBurstReveal:
      o.SetBaseColor(White(255));
      break;
    case SceneEffect::kFadeOut:
    case SceneEffect::kBurstFadeOut:
      o.SetBaseColor(White(0));
      o.SetVisible(false);
      break;
    case SceneEffect::kGrow:
      o.SetBaseColor(White(255));
      SetBaseScaleAndPosition(o, 1.0f, 0.0f, 0.0f);
      break;
    case SceneEffect::kShrink:
      o.SetBaseColor(White(0));
      o.SetVisible(false);
      SetBaseScaleAndPosition(o, 1.0f, 0.0f, 0.0f);
      break;
    case SceneEffect::kDissolve:
      o.mEffectMesh.reset();
      o.SetBaseColor(White(0));
      o.SetVisible(false);
      break;
    case SceneEffect::kRise:
      o.mEffectMesh.reset();
      o.SetBaseColor(o.mEffectiveColor);
      o.SetVisible(true);
      break;
    default:
      break;
  }
}

// The running effect's time mirrored into the other of the built-in pair, so
// a fade reverses from the alpha it has reached.
void StartBuiltIn(SceneObject& o, const SceneEffect* effect, const SceneEffect* opposite) {
  if (effect == nullptr || o.mCurrentEffect == effect) return;
  int32_t t = 0;
  if (opposite != nullptr && o.mCurrentEffect == opposite && opposite->GetDuration() > 0)
    t = (opposite->GetDuration() - o.mEffectTime) * effect->GetDuration() / opposite->GetDuration();
  o.mCurrentEffect = effect;
  o.mEffectTime = t;
  o.mEffectOffset = ScenePoint(0.0f, 0.0f);
  SceneObject::StepEffect(effect, &o, 0, nullptr);
}

}  // namespace

void SceneObject::StartEffect(const SceneEffect* effect, float offsetX, float offsetY, cParticleSystem* particles) {
  // Null cancels a running effect without a finish event.
  mCurrentEffect = effect;
  mEffectTime = 0;
  mEffectOffset = ScenePoint(offsetX, offsetY);
  // The first state shows at once.
  if (effect != nullptr) StepEffect(effect, this, 0, particles);
}

void SceneObject::StartShowEffect() { StartBuiltIn(*this, BuiltInShowEffect(), BuiltInHideEffect()); }

void SceneObject::StartHideEffect() { StartBuiltIn(*this, BuiltInHideEffect(), BuiltInShowEffect()); }

bool SceneObject::StepEffect(const SceneEffect* effect, SceneObject* object, int32_t dtMs,
                             cParticleSystem* particles) {
  if (effect == nullptr || object == nullptr) return false;
  const int32_t d = effect->GetDuration();
  if (object->mEffectTime >= d) return false;
  const int32_t type = effect->GetType();
  if (object->mEffectTime == 0 && type >= SceneEffect::kBurstFadeOut && type <= SceneEffect::kBurstOnly &&
      particles != nullptr)
    StartBursts(*effect, *object, *particles);
  object->mEffectTime += dtMs;
  const int32_t t = object->mEffectTime;
  if (t < d) {
    ApplyRunningState(*effect, *object, t, particles);
    return true;
  }
  object->mEffectTime = d;
  ApplyFinalState(*effect, *object);
  return false;
}

void SceneObject::OnEffectFinished(const SceneEffect* effect) {
  if (effect != nullptr) {
    // Including hidden objects: the effect may just have hidden this one.
    DispatchEvent(SceneEvent(EVENT_EFFECT_FINISHED, mId, effect->GetName()), true);
  }
  // An action that started another effect from inside the dispatch keeps it.
  if (mCurrentEffect == effect) mCurrentEffect = nullptr;
}

}  // namespace Orvo
