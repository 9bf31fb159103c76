// The emitter object: its attributes, the private preset, the position and
// velocity shapes, restarts, the steps while visible and the simulated time
// at start-up.

#include "sceneobjects/particles/SceneParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/util/StringUtils.h"
#include "sceneobjects/game/SceneLookup.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

namespace {

// Turns scene-file attributes into a running particle emitter that feeds a separate system object.
// SetAttribute only fills mSettings; OnInit then binds the system and mask, builds the preset and
// calls Restart, in that order, because Restart hands the emitter the bound system and the address
// of mPreset. After that each visible Update counts down to the next restart, rebuilds the
// position shape in the system's space and runs one Step. Preset values are read only at OnInit
// and velocity values at Restart, while the position shape follows the object and its settings on
// each visible Update.
constexpr float kRadiansPerDegreeEmitter = 0.017453292f;

// The fallback fills the pair before parsing, so a component that ParseFloatPair does not write
// keeps its old value.
FloatPoint ParsePair(const std::string& value, FloatPoint fallback) {
  float pair[2] = {fallback.mX, fallback.mY};
  ParseFloatPair(value, ", ", pair);
  return FloatPoint{pair[0], pair[1]};
}

// Starts from 0 rather than from the field's old value, so text that yields no number gives 0. The
// float attributes differ: they parse straight into the field.
int32_t ParseWholeNumber(const std::string& value) {
  int number = 0;
  ParseInt(value, &number);
  return number;
}

// Picks each colour channel on its own: a negative entry takes the object's channel, while 0 is a
// real value. With color {255, -1, 0, -1} and an own colour of 10, 20, 30, 40 the key gets 255,
// 20, 0, 40.
ParticleKey MakeKey(float rotation, FloatPoint scale, const int32_t color[4], const RgbaColor& own) {
  ParticleKey key;
  key.rotation = rotation;
  key.scaleX = scale.mX;
  key.scaleY = scale.mY;
  key.red = static_cast<float>(color[0] >= 0 ? color[0] : own.mRed);
  key.green = static_cast<float>(color[1] >= 0 ? color[1] : own.mGreen);
  key.blue = static_cast<float>(color[2] >= 0 ? color[2] : own.mBlue);
  key.alpha = static_cast<float>(color[3] >= 0 ? color[3] : own.mAlpha);
  return key;
}

}  // namespace

SceneParticleEmitter::SceneParticleEmitter(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneParticleEmitter::~SceneParticleEmitter() = default;

// Looks the name up in one table per value format and returns at the first match. Names are
// compared whole, so "part_start_scale" and "part_start_scale_xy" do not clash although both write
// startScale, and the later of the two in the scene file wins. Names found nowhere here go to the
// base class.
bool SceneParticleEmitter::SetAttribute(const std::string& name, const std::string& value) {
  ParticleEmitterSettings& s = mSettings;
  const std::pair<const char*, float*> floats[] = {
      {"part_rate", &s.rate},          {"part_damp", &s.damping},          {"part_center_param", &s.centerParam},
      {"part_pos_radius1", &s.positionRadius1}, {"part_vel_scale", &s.velocityScale},
      {"part_sin_ampl", &s.sineAmplitude}, {"part_delta_r", &s.redSpread}, {"part_delta_g", &s.greenSpread},
      {"part_delta_b", &s.blueSpread}, {"em_damp", &s.emitterDamping},     {"part_rotate_param", &s.rotateParam},
      {"part_scale_param", &s.scaleParam},
  };
  for (const auto& [attribute, field] : floats) {
    if (name == attribute) {
      ParseFloat(value, field);
      return true;
    }
  }
  const std::pair<const char*, int32_t*> integers[] = {
      {"part_min_time", &s.particleLife},   {"part_delta_time", &s.particleLifeSpread},
      {"part_repeat", &s.timeScale},        {"part_sin_period", &s.sinePeriod},
      {"part_start_delay", &s.startDelay},  {"em_life_time", &s.emitterLife},
      {"em_reinit_base", &s.restartBase},   {"em_reinit_delta", &s.restartDelta},
      {"part_rotate_period", &s.rotatePeriod}, {"part_scale_period", &s.scalePeriod},
      {"sumulate_time", &s.simulateTime},
  };
  for (const auto& [attribute, field] : integers) {
    if (name == attribute) {
      *field = ParseWholeNumber(value);
      return true;
    }
  }
  const std::pair<const char*, FloatPoint*> pairs[] = {
      {"part_start_scale_xy", &s.startScale}, {"part_center_scale_xy", &s.centerScale},
      {"part_finish_scale_xy", &s.finishScale}, {"part_vel0", &s.velocity0},
      {"part_vel1", &s.velocity1},            {"part_vel_radius", &s.velocityRadius},
      {"part_force", &s.gravity},             {"em_vel", &s.emitterVelocity},
      {"em_force", &s.emitterForce},
  };
  for (const auto& [attribute, field] : pairs) {
    if (name == attribute) {
      *field = ParsePair(value, *field);
      return true;
    }
  }
  const std::pair<const char*, FloatPoint*> scales[] = {
      {"part_start_scale", &s.startScale}, {"part_center_scale", &s.centerScale},
      {"part_finish_scale", &s.finishScale}};
  for (const auto& [attribute, field] : scales) {
    if (name == attribute) {
      // One number sets both axes; the current x is the starting value, so a pair set earlier is
      // made uniform.
      float scale = field->mX;
      ParseFloat(value, &scale);
      *field = FloatPoint{scale, scale};
      return true;
    }
  }
  const std::pair<const char*, float*> rotations[] = {
      {"part_start_rotate", &s.startRotation}, {"part_center_rotate", &s.centerRotation},
      {"part_finish_rotate", &s.finishRotation}};
  for (const auto& [attribute, field] : rotations) {
    if (name == attribute) {
      // Scene files give degrees and the settings hold radians, so the current value is turned
      // back into degrees before parsing. 90 in the file is stored as about 1.5708.
      float degrees = *field / kRadiansPerDegreeEmitter;
      ParseFloat(value, &degrees);
      *field = degrees * kRadiansPerDegreeEmitter;
      return true;
    }
  }
  const std::pair<const char*, FloatPoint*> angles[] = {{"part_vel_angle", &s.velocityAngle},
                                                        {"part_start_angle", &s.startAngle}};
  for (const auto& [attribute, field] : angles) {
    if (name == attribute) {
      // Both numbers of the pair are converted, for "part_start_angle" the base and the range: "0,
      // 180" becomes 0 and about 3.1416.
      const FloatPoint degrees = ParsePair(
          value, FloatPoint{field->mX / kRadiansPerDegreeEmitter, field->mY / kRadiansPerDegreeEmitter});
      *field = FloatPoint{degrees.mX * kRadiansPerDegreeEmitter, degrees.mY * kRadiansPerDegreeEmitter};
      return true;
    }
  }
  if (name == "part_center_color" || name == "part_finish_color") {
    ParseIntQuad(value, ", ", name == "part_center_color" ? s.centerColor : s.finishColor);
    return true;
  }
  if (name == "part_pos_type") {
    const std::pair<const char*, int32_t> types[] = {
        {"point", ParticleEmitterSettings::kPoint}, {"line", ParticleEmitterSettings::kLine},
        {"box", ParticleEmitterSettings::kBox},     {"align", ParticleEmitterSettings::kAlign},
        {"rect", ParticleEmitterSettings::kRect},   {"tri", ParticleEmitterSettings::kTri}};
    // Text outside the table leaves the type as it was. The elliptical ring has no entry here: it
    // is the default that stays when no type is named.
    for (const auto& [text, type] : types) {
      if (value == text) s.positionType = type;
    }
    return true;
  }
  if (name == "part_vel_type") {
    if (value == "point") s.velocityType = ParticleEmitterSettings::kVelocityPoint;
    if (value == "line") s.velocityType = ParticleEmitterSettings::kVelocityLine;
    return true;
  }
  if (name == "part_floor_y") {
    // The attribute's presence switches the floor on, since 0 is a valid height and could not mark
    // a missing floor.
    s.hasFloor = true;
    ParseFloat(value, &s.floor);
    return true;
  }
  if (name == "part_spr_center") {
    s.hasSpriteCenter = true;
    s.spriteCenter = ParsePair(value, s.spriteCenter);
    return true;
  }
  if (name == "ext_force") {
    s.attracted = value == "1";
    return true;
  }
  if (name == "_objSystemName" || name == "_objMaskName") {
    (name == "_objSystemName" ? s.systemName : s.maskName) = value;
    return true;
  }
  return SceneGameObject::SetAttribute(name, value);
}

// The life token is tested before the raw pointer is handed out, so a destroyed system reads as
// null. Callers here fetch it again each time instead of keeping it.
SceneParticleSystem* SceneParticleEmitter::GetSystemObject() const {
  return mSystemLife.expired() ? nullptr : mSystemObject;
}

// The token must be taken together with the pointer, because GetSystemObject judges the pointer by
// it. With no system found the token is empty, which counts as expired.
void SceneParticleEmitter::BindObjects() {
  mSystemObject = BindParticleSystem(*this, mSettings.systemName);
  mSystemLife = mSystemObject != nullptr ? mSystemObject->GetLifeToken() : std::weak_ptr<void>();
  mMask = FindInScene(*this, mSettings.maskName);
}

void SceneParticleEmitter::BuildPreset() {
  const ParticleEmitterSettings& s = mSettings;
  int flags = kParticleLive | kParticleScaleKeys | kParticleRotate;
  // Every draw mode except the normal one makes the particles additive.
  if (mDrawMode != kDrawModeNormal) flags |= kParticleAdditive;
  if (s.attracted) flags |= kParticleAttracted;
  mPreset.Init(mImage, flags, s.damping, s.centerParam, s.gravity, s.timeScale);
  const int32_t unset[4] = {-1, -1, -1, -1};
  // The start key has no colour attribute, so all its channels come from the object's effective
  // colour at this moment. A later colour change does not reach the preset, as OnInit alone calls
  // this method.
  mPreset.startKey = MakeKey(s.startRotation, s.startScale, unset, mEffectiveColor);
  mPreset.centerKey = MakeKey(s.centerRotation, s.centerScale, s.centerColor, mEffectiveColor);
  mPreset.finishKey = MakeKey(s.finishRotation, s.finishScale, s.finishColor, mEffectiveColor);
  // The defaults of -1 mean "not given" and leave the preset's own value. A period must be above
  // 0, but 0 is accepted for the two centre parameters below.
  if (s.rotatePeriod > 0) mPreset.rotationPeriod = s.rotatePeriod;
  if (s.rotateParam >= 0.0f) mPreset.rotationCenter = s.rotateParam;
  if (s.scalePeriod > 0) mPreset.scalePeriod = s.scalePeriod;
  if (s.scaleParam >= 0.0f) mPreset.scaleCenter = s.scaleParam;
  if (s.hasSpriteCenter) {
    // The negative shift brings the given sprite point to the origin: a centre of 16, 8 moves the
    // image by -16, -8.
    mPreset.baseTransform.SetTranslation(-s.spriteCenter.mX, -s.spriteCenter.mY);
    mPreset.flags |= kParticleBaseTransform;
  }
  if (s.sinePeriod > 0) {
    mPreset.flags |= kParticleWobble;
    mPreset.sinePeriod = s.sinePeriod;
    mPreset.sineAmplitude = s.sineAmplitude;
  }
  if (s.hasFloor) {
    mPreset.flags |= kParticleBounce;
    mPreset.floor = s.floor;
  }
}

// Returns false and leaves the quad untouched when there is no system, so a caller must check the
// result or know that the system exists.
bool SceneParticleEmitter::SystemQuad(SceneQuad* quad) const {
  const SceneParticleSystem* system = GetSystemObject();
  if (system == nullptr) return false;
  *quad = GetQuadInSpaceOf(*system);
  return true;
}

// A mask point takes precedence over the quad and is drawn anew on each call, so the emission spot
// jumps over the mask from update to update. If the mask yields no point, the quad's shape is
// used; without a system the result is a default shape.
ParticleShape SceneParticleEmitter::BuildPositionShape() {
  ParticleShape shape;
  const SceneParticleSystem* system = GetSystemObject();
  ScenePoint maskPoint;
  if (mMask != nullptr && system != nullptr && mMask->GetRandomPoint(&maskPoint)) {
    // The mask's pixel in the system's space, like every other shape.
    const ScenePoint at = system->WorldToLocal(mMask->mWorldMatrix.TransformPoint(maskPoint));
    shape.f1 = at.mX;
    shape.f2 = at.mY;
    return shape;
  }
  SceneQuad quad;
  if (!SystemQuad(&quad)) return shape;
  const FloatPoint* q = quad.mCorners;
  // Corners 0 and 2 are opposite, so their midpoint is the centre. w and h are half the diagonal's
  // extent along each axis: corners 0, 0 and 200, 100 give centre 100, 50, w 100 and h 50.
  const float cx = (q[0].mX + q[2].mX) * 0.5f;
  const float cy = (q[0].mY + q[2].mY) * 0.5f;
  const float w = std::fabs(q[2].mX - q[0].mX) / 2;
  const float h = std::fabs(q[2].mY - q[0].mY) / 2;
  const ParticleEmitterSettings& s = mSettings;
  switch (s.positionType) {
    case ParticleEmitterSettings::kPoint:
      shape.f1 = cx;
      shape.f2 = cy;
      break;
    case ParticleEmitterSettings::kLine: shape.SetLine(q[0].mX, q[0].mY, q[2].mX, q[2].mY); break;
    case ParticleEmitterSettings::kRect:
      // One corner and the two edge vectors leaving it, so the field keeps the quad's rotation and
      // slant, which the box case loses.
      shape.type = ParticleShape::kParallelogram;
      shape.f1 = q[0].mX;
      shape.f2 = q[0].mY;
      shape.f5 = q[1].mX - q[0].mX;
      shape.f6 = q[1].mY - q[0].mY;
      shape.f7 = q[3].mX - q[0].mX;
      shape.f8 = q[3].mY - q[0].mY;
      break;
    case ParticleEmitterSettings::kAlign:
      // This shape also carries the velocity radii and angles, which is why BuildVelocityShape
      // gives only velocity0 for this type.
      shape.SetAlign(cx, cy, w, s.positionRadius1, s.velocityRadius.mX, s.velocityRadius.mY, s.velocityAngle.mX,
                     s.velocityAngle.mY);
      break;
    case ParticleEmitterSettings::kBox:
    // The box for "tri" is a placeholder: Step replaces it with a triangle before the emitter uses
    // it.
    case ParticleEmitterSettings::kTri:
      shape.type = ParticleShape::kBox;
      // A mirrored or turned quad can have corner 2 left of or above corner 0, so the bounds are
      // sorted.
      shape.f1 = std::min(q[0].mX, q[2].mX);
      shape.f2 = std::min(q[0].mY, q[2].mY);
      shape.f3 = std::max(q[0].mX, q[2].mX);
      shape.f4 = std::max(q[0].mY, q[2].mY);
      break;
    default:
      // A quad without width keeps a round ring rather than dividing by 0.
      shape.SetArc(cx, cy, w, s.positionRadius1, 1.0f, w > 0.0f ? h / w : 1.0f);
      break;
  }
  return shape;
}

ParticleShape SceneParticleEmitter::BuildVelocityShape() const {
  const ParticleEmitterSettings& s = mSettings;
  ParticleShape shape;
  if (s.positionType == ParticleEmitterSettings::kAlign || s.velocityType == ParticleEmitterSettings::kVelocityPoint) {
    shape.f1 = s.velocity0.mX;
    shape.f2 = s.velocity0.mY;
  } else if (s.velocityType == ParticleEmitterSettings::kVelocityLine) {
    shape.SetLine(s.velocity0.mX, s.velocity0.mY, s.velocity1.mX, s.velocity1.mY);
  } else {
    shape.SetArc(s.velocity0.mX, s.velocity0.mY, s.velocityRadius.mX, s.velocityRadius.mY, 1.0f, s.velocityScale);
  }
  return shape;
}

void SceneParticleEmitter::Restart() {
  const ParticleEmitterSettings& s = mSettings;
  SceneParticleSystem* system = GetSystemObject();
  // Set again at each restart, since the bound system may have gone since the last one; the
  // emitter then gets null.
  mEmitter.system = system != nullptr ? &system->mSystem : nullptr;
  mEmitter.Start(s.emitterLife, s.rate, &mPreset, BuildPositionShape(), BuildVelocityShape(), s.particleLife,
                 s.particleLifeSpread, s.startDelay);
  mEmitter.redSpread = s.redSpread;
  mEmitter.greenSpread = s.greenSpread;
  mEmitter.blueSpread = s.blueSpread;
  mEmitter.angleBase = s.startAngle.mX;
  mEmitter.angleRange = s.startAngle.mY;
  mEmitter.velocity = s.emitterVelocity;
  mEmitter.velocityDamping = s.emitterDamping;
  mEmitter.acceleration = s.emitterForce;
  const int64_t draw = RandomNext15(gEffectRandomSeed);
  // The wait ends when the countdown falls to emitterLife, so it lasts restartBase plus the random
  // part. With life 500, base 1000, delta 400 and a draw of 16384 it starts at 1700 and restarts
  // after 120 updates of 10. With base and delta 0 it starts at emitterLife and no periodic
  // restart happens. The draw is 64-bit, so the product cannot overflow.
  mRestartCountdown = static_cast<int32_t>(s.restartDelta * draw / 32768) + s.restartBase + s.emitterLife;
}

void SceneParticleEmitter::Step(const SceneQuad& quad) {
  if (mSettings.positionType == ParticleEmitterSettings::kTri) {
    const FloatPoint* q = quad.mCorners;
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the quad.
    // The emitter is updated once for each, so "tri" runs two emitter updates per step where other
    // types run one.
    mEmitter.positionShape.SetTriangle(q[0].mX, q[0].mY, q[1].mX, q[1].mY, q[2].mX, q[2].mY);
    mEmitter.Update();
    mEmitter.positionShape.SetTriangle(q[0].mX, q[0].mY, q[3].mX, q[3].mY, q[2].mX, q[2].mY);
  }
  mEmitter.Update();
}

void SceneParticleEmitter::OnInit() {
  SceneGameObject::OnInit();
  BindObjects();
  BuildPreset();
  Restart();
  SceneParticleSystem* system = GetSystemObject();
  // A hidden emitter skips the run ahead; SetVisible restarts it when shown, without simulating.
  if (!IsEffectivelyVisible() || mSettings.simulateTime < 1 || system == nullptr) return;
  SceneQuad quad;
  SystemQuad(&quad);
  // Restoring this shape before each step discards what the previous emitter update did to it.
  // With a mask, the whole run therefore uses the one point drawn by Restart.
  const ParticleShape built = mEmitter.positionShape;
  const int32_t simulate = std::min(mSettings.simulateTime, kMaxSimulateTime);
  // Goes in steps of 10, rounding up: a time of 25 takes three steps. The restart countdown is not
  // touched.
  for (int32_t elapsed = 0; elapsed < simulate; elapsed += 10) {
    if (mSettings.positionType != ParticleEmitterSettings::kTri) mEmitter.positionShape = built;
    Step(quad);
    // The particles must advance along with the emission, or all of them would still be at their
    // starting age when the scene appears.
    system->mSystem.UpdatePreset(&mPreset);
  }
}

void SceneParticleEmitter::Update(float dt) {
  SceneGameObject::Update(dt);
  // While hidden, both the restart countdown and the emission stand still.
  if (!IsEffectivelyVisible()) return;
  const ParticleEmitterSettings& s = mSettings;
  if (s.emitterLife < mRestartCountdown) {
    // Counts a fixed 10 per update, whatever dt is, matching the step of the start-up simulation.
    mRestartCountdown -= 10;
    if (mRestartCountdown <= s.emitterLife) Restart();
  }
  // Rebuilt on each update so that emission follows an object or system that moves, and so that a
  // mask gives a new point.
  mEmitter.positionShape = BuildPositionShape();
  if (!mEmitter.IsActive()) return;
  SceneQuad quad;
  // Only "tri" reads the quad in Step, so the other types go on with it unfilled.
  if (s.positionType == ParticleEmitterSettings::kTri && !SystemQuad(&quad)) return;
  Step(quad);
}

void SceneParticleEmitter::SetVisible(bool visible) {
  // Must be read before the base call changes it. Showing an emitter that is already visible does
  // not restart it.
  const bool wasVisible = IsEffectivelyVisible();
  SceneGameObject::SetVisible(visible);
  if (visible && !wasVisible) Restart();
}

SceneObject* SceneParticleEmitter::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneGameObject::Clone(newId, newParent);
  if (auto* emitter = dynamic_cast<SceneParticleEmitter*>(copy)) {
    emitter->mSettings = mSettings;
    emitter->mPreset = mPreset;
    emitter->mMask = mMask;
    emitter->mSystemObject = mSystemObject;
    emitter->mSystemLife = mSystemLife;
    emitter->mEmitter = mEmitter;
    // The copied emitter still points at the source's preset. Without this line the clone would
    // use that object's preset, even after its destruction.
    emitter->mEmitter.presets[0] = &emitter->mPreset;
    // The clone continues from the source's current state, countdown included, instead of
    // restarting.
    emitter->mRestartCountdown = mRestartCountdown;
  }
  return copy;
}

}  // namespace Orvo
