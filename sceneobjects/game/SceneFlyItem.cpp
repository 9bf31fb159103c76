// The flying item: launches, the steering step, hovering, arrival with its
// bursts, the halos and the tail and ray emitters.

#include "sceneobjects/game/SceneFlyItem.h"

#include <cmath>
#include <numbers>

#include "render/image/memory/MemoryImage.h"
#include "scene/animation/SceneObjectKey.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneRandom.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/MiniGameServices.h"
#include "sceneobjects/drawables/ObjectDrawState.h"
#include "sceneobjects/drawables/SceneSpriteKey.h"
#include "sceneobjects/game/SceneLookup.h"

namespace Orvo {

namespace {

// Steers a sprite to a target in 10 ms steps, with halos, tails and rays around it. Launch begins
// the final leg at once; LaunchWithRays goes to a detour point, hovers there, and begins the final
// leg when the time is up or on a click. mLegTarget is the goal of the present leg, while
// mFinalTarget waits for the last one. mFlightTime drives both the steering and the hover, so it
// must be zeroed at each change of state. Arrive ends the flight and leaves the item resting.
constexpr float kFlyHalfTurn = std::numbers::pi_v<float>;
constexpr float kFlyTwoPi = 2.0f * kFlyHalfTurn;
constexpr int32_t kHoverTime = 500;
constexpr float kDetourSlowRadius = 500.0f;

// The halo's hue: r x 255 / 32768 of the effects' generator.
int32_t RandomHue() { return RandomNext15(gEffectRandomSeed) * 255 / 32768; }

Image* GlowImage(const char* path) {
  return gResourceCache != nullptr ? gResourceCache->GetImageByPath(path, true) : nullptr;
}

ParticleShape PointShape(ScenePoint point) {
  ParticleShape shape;
  shape.f1 = point.mX;
  shape.f2 = point.mY;
  return shape;
}

ParticleShape ArcShape(ScenePoint centre, float outer, float inner) {
  ParticleShape shape;
  shape.SetArc(centre.mX, centre.mY, outer, inner, 1.0f, 1.0f);
  return shape;
}

// An emitter kept by the item itself, started endless with the preset;
// nothing when the preset is not registered.
void AppendEmitter(std::vector<ParticleEmitter>* emitters, cParticleSystem* system, const char* presetName, float rate,
                   const ParticleShape& position, const ParticleShape& velocity, int32_t life, int32_t spread) {
  ParticlePreset* preset = FindParticlePreset(presetName);
  if (preset == nullptr) return;
  // The reference is good until the next append, which may move the vector's elements.
  ParticleEmitter& emitter = emitters->emplace_back();
  // This emitter does not come from the system's own free ones, so it must be told which system to
  // feed.
  emitter.system = system;
  emitter.Start(-1, rate, preset, position, velocity, life, spread, 0);
}

// A one-step burst from a free emitter of the system.
void Burst(cParticleSystem& system, const char* presetName, float count, const ParticleShape& position,
           const ParticleShape& velocity, int32_t life, int32_t spread) {
  ParticlePreset* preset = FindParticlePreset(presetName);
  ParticleEmitter* emitter = preset != nullptr ? system.GetFreeEmitter() : nullptr;
  if (emitter != nullptr) emitter->Start(0, count, preset, position, velocity, life, spread, 0);
}

}  // namespace

SceneFlyItem::SceneFlyItem(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  mRaySystem.Init(100, 1);
  if (init) InitObject();
}

SceneFlyItem::~SceneFlyItem() = default;

void SceneFlyItem::OnLoaded() {
  SceneSprite::OnLoaded();
  struct Halo {
    const char* image;
    int32_t duration;
    float endAngle, sizeBase, sizeAmplitude;
    int32_t fromAlpha, toLightness, toAlpha;
  };
  const bool textured = mImage != nullptr;
  float d = 0.0f;
  if (textured) {
    const float w = static_cast<float>(mImage->GetCelWidth());
    const float h = static_cast<float>(mImage->GetCelHeight());
    // Twice the diagonal of a cel: 30 by 40 gives 100. The first halo then pulses from 150 down to
    // 100 while the second goes from 100 up to 150, and they turn in opposite directions.
    d = 2.0f * std::sqrt(w * w + h * h);
  }
  const Halo halos[2] = {
      textured ? Halo{"data\\fx\\play1_glow", 1000, kFlyHalfTurn / 2, d + 50, -50, 64, 128, 32}
               : Halo{"data\\fx\\play1_glow", 500, kFlyTwoPi, 150, -50, 32, 127, 128},
      textured ? Halo{"data\\fx\\play1_glow", 1000, -kFlyHalfTurn / 2, d, 50, 32, 127, 64}
               : Halo{"data\\fx\\play1_glow1", 500, -kFlyTwoPi, 100, 50, 128, 127, 32},
  };
  for (int i = 0; i < 2; ++i) {
    const Halo& halo = halos[i];
    // Drawing the hues into locals fixes their order; C++ leaves the order of calls within
    // function arguments open.
    const int32_t toHue = RandomHue();
    const int32_t fromHue = RandomHue();
    // Looping, so the halos pulse until Arrive retargets them.
    mGlows[i].Start(GlowImage(halo.image), FloatPoint{0.0f, 0.0f}, halo.duration, 0.0f, halo.endAngle, halo.sizeBase,
                    halo.sizeAmplitude, HslaColor{fromHue, 255, 128, halo.fromAlpha},
                    HslaColor{toHue, 255, halo.toLightness, halo.toAlpha}, true, false);
  }
}

ScenePoint SceneFlyItem::PositionInRootSpace() const {
  return SceneRootOf(static_cast<const SceneObject&>(*this))->WorldToLocal(GetWorldOrigin());
}

void SceneFlyItem::PrepareLaunch(ScenePoint start, ScenePoint target) {
  if (SceneAnimation* animation = GetCurrentAnimation()) {
    if (SceneObjectKey* key = animation->GetFirstKey()) {
      // Clears the offset in the first key before the rewind, so that the animation does not shift
      // the item away from its start point.
      key->mPosition = ScenePoint();
      if (auto* spriteKey = dynamic_cast<SceneSpriteKey*>(key)) {
        spriteKey->mCellColumn = 0;
        spriteKey->mCellRow = 0;
        if (mImage == nullptr) spriteKey->mQuad = SceneQuad();
      }
    }
  }
  RewindAnimationTree(true);
  UpdateColorTree();
  // Placed after the rewind, so that the start point is the position that stands.
  PlaceAt(start);
  mFinalTarget = target;
  mFlightTime = 0;
}

void SceneFlyItem::Aim() {
  const ScenePoint at = PositionInRootSpace();
  // Adds a quarter turn to the direction of the target: for a target straight along x the heading
  // is pi / 2. StepFlight then bends the path round to it.
  mHeading = std::atan2(mLegTarget.mY - at.mY, mLegTarget.mX - at.mX) + kFlyHalfTurn / 2;
}

// PrepareLaunch must come first, because BeginFinalLeg reads the final target and the start
// position it sets.
void SceneFlyItem::Launch(ScenePoint start, ScenePoint target) {
  PrepareLaunch(start, target);
  BeginFinalLeg();
  InitTree();
}

void SceneFlyItem::LaunchWithRays(ScenePoint start, ScenePoint target, const SceneQuad& area) {
  PrepareLaunch(start, target);
  const FloatPoint* c = area.mCorners;
  const int32_t a = RandomNext15(gGameRandomSeed);
  const int32_t b = RandomNext15(gGameRandomSeed);
  // Corners 0 and 1 give the range in x, corners 0 and 3 the range in y. With x from 100 to 500 a
  // draw of 16384 gives 300. The game's generator is used here, not the effects' one that picks
  // the hues.
  mDetourPoint = ScenePoint(c[0].mX + (c[1].mX - c[0].mX) * static_cast<float>(b) / 32768.0f,
                            c[0].mY + (c[3].mY - c[0].mY) * static_cast<float>(a) / 32768.0f);
  mLegTarget = mDetourPoint;
  Aim();
  for (const char* preset : {"fly_item_ray0", "fly_item_ray1"}) {
    const size_t before = mRayEmitters.size();
    AppendEmitter(&mRayEmitters, &mRaySystem, preset, 5.0f, PointShape({}), PointShape({}), 500, 500);
    // AppendEmitter adds nothing for an unregistered preset; without this test back() would reach
    // the previous emitter or an empty vector.
    if (mRayEmitters.size() > before) {
      ParticleEmitter& rays = mRayEmitters.back();
      rays.redSpread = rays.greenSpread = rays.blueSpread = -0.5f;
    }
  }
  mState = kToDetour;
  InitTree();
}

void SceneFlyItem::BeginFinalLeg() {
  mLegTarget = mFinalTarget;
  mState = kToTarget;
  // The time starts again, so after a hover the item speeds up and tightens its turns from the
  // beginning.
  mFlightTime = 0;
  Aim();
  MiniGameServices* game = GetMiniGameServices();
  cParticleSystem* system = game != nullptr ? game->GetParticleSystem() : nullptr;
  // Without a game screen's system the item still flies, just without tails.
  if (system == nullptr) return;
  const ScenePoint at = PositionInRootSpace();
  for (const char* preset : {"bonus_tail0", "bonus_tail1"}) {
    AppendEmitter(&mTailEmitters, system, preset, 30.0f, ArcShape(at, 16.0f, 8.0f), ArcShape({}, 1.0f, 0.0f), 150, 150);
  }
}

bool SceneFlyItem::StepFlight(float slowRadius) {
  mFlightTime += 10;
  // Read from the combined transform, which must be up to date; Update refreshes it before calling
  // this.
  const ScenePoint at = mCombinedTransform.mPosition;
  const ScenePoint offset(mLegTarget.mX - at.mX, mLegTarget.mY - at.mY);
  const float seconds = static_cast<float>(mFlightTime) * 0.001f;
  // The limit grows with the square of the time: about 0.06 radians at 100 ms, and a half turn
  // from 1000 ms on, enough to face any direction.
  const float turnLimit = mFlightTime >= 1000 ? kFlyHalfTurn : 3.1101768f * seconds * seconds + 0.03141593f;
  // The speed rises evenly to 15: it is 8 at 150 ms.
  float speed = mFlightTime >= 300 ? 15.0f : static_cast<float>(mFlightTime) * 14.0f * 0.0033333334f + 1.0f;
  const float distance = offset.Length();
  // Tested with the speed before slowing; a speed that shrinks with the distance might never pass
  // the test.
  if (distance < speed) return true;
  // At 250 from the target with a radius of 500, a speed of 15 becomes 7.5. A radius of 0 never
  // gets here, so there is no division by zero.
  if (distance < slowRadius) speed = speed * distance / slowRadius;
  float turn = std::atan2(offset.mY, offset.mX) - mHeading;
  // Turns the shorter way round; without this the item could swing almost a full circle to correct
  // a small error.
  if (std::fabs(turn) >= kFlyHalfTurn) turn += turn > 0.0f ? -kFlyTwoPi : kFlyTwoPi;
  turn = std::clamp(turn, -turnLimit, turnLimit);
  mHeading = std::fmod(mHeading + turn + kFlyTwoPi, kFlyTwoPi);
  PlaceAt(ScenePoint(at.mX + speed * std::cos(mHeading), at.mY + speed * std::sin(mHeading)));
  return false;
}

void SceneFlyItem::Update(float dt) {
  SceneSprite::Update(dt);
  // Taken before the flight step, because the tails need both ends of the path.
  const ScenePoint before = PositionInRootSpace();
  mWobbleTime = (mWobbleTime + 10) % 1000;
  // The scale swings between 0.95 and 1.05 once in 1000 ms, with its peak at 250.
  const float wobble = 1.0f + 0.05f * std::sin(static_cast<float>(mWobbleTime) * kFlyTwoPi * 0.001f);
  mBaseTransform.mScale = ScenePoint(wobble, wobble);
  UpdateTransformTree();
  switch (mState) {
    case kToDetour:
      if (StepFlight(kDetourSlowRadius)) {
        mState = kHovering;
        // Hovering counts with the same field, so the time left from the flight must be cleared.
        mFlightTime = 0;
      }
      break;
    case kHovering:
      if (mFlightTime >= kHoverTime) {
        BeginFinalLeg();
      } else {
        mFlightTime += 10;
      }
      break;
    case kToTarget:
      // No slowing on the last leg: the item reaches the target at full speed.
      if (StepFlight(0.0f)) Arrive();
      break;
    default: break;
  }
  for (PulseGlow& glow : mGlows) glow.Update();
  const ScenePoint after = PositionInRootSpace();
  // The tails spawn along the path just flown, in the game screen's
  // system; without a game screen they wait.
  MiniGameServices* game = GetMiniGameServices();
  cParticleSystem* system = game != nullptr ? game->GetParticleSystem() : nullptr;
  for (ParticleEmitter& tail : mTailEmitters) {
    if (system == nullptr) break;
    // The system is fetched again on each update, so the tails do not keep a pointer from the
    // launch.
    tail.system = system;
    tail.positionShape.SetLine(before.mX, before.mY, after.mX, after.mY);
    tail.Update();
  }
  // The emitters run before the ray system's own step.
  for (ParticleEmitter& rays : mRayEmitters) rays.Update();
  mRaySystem.Update();
}

void SceneFlyItem::Arrive() {
  // Set before the listener is called, so that later updates cannot report the arrival again.
  mState = kResting;
  // StepFlight reports arrival without moving, so the last piece, shorter than one step, is closed
  // here.
  PlaceAt(mFinalTarget);
  // The listener must not delete the item during this call, since the halos are still used below.
  if (mInterListener != nullptr) mInterListener->OnFlyItemArrived(this);
  MiniGameServices* game = GetMiniGameServices();
  if (cParticleSystem* system = game != nullptr ? game->GetParticleSystem() : nullptr) {
    Burst(*system, "bonus_flash", 1.0f, PointShape(mFinalTarget), PointShape({}), 150, 0);
    Burst(*system, "bonus_spark0", 20.0f, ArcShape(mFinalTarget, 24.0f, 0.0f), ArcShape({}, 1.5f, 0.0f), 250, 150);
    Burst(*system, "bonus_spark1", 20.0f, ArcShape(mFinalTarget, 24.0f, 0.0f), ArcShape({}, 1.5f, 0.0f), 250, 150);
  }
  // Replaces the endless pulse with one 300 ms ramp that grows by 200 pixels and fades to alpha 0,
  // after which the halo is inactive.
  for (PulseGlow& glow : mGlows) glow.Retarget(HslaColor{RandomHue(), 255, 127, 0}, 300, 200.0f);
}

bool SceneFlyItem::MouseDown(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (mState != kHovering) return false;
  // The click is taken into the item's own space, so the test follows its present position and
  // scale.
  const ScenePoint local = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  if (!GetLocalQuad().Contains(local)) return false;
  BeginFinalLeg();
  return true;
}

void SceneFlyItem::Draw(Graphics& g) {
  {
    // The inner block ends this state before the sprite itself is drawn.
    ObjectDrawState state(g, kDrawModeAdditive, g.GetColor(), true);
    for (const PulseGlow& glow : mGlows) {
      if (glow.mActive != 0) glow.Draw(g, mWorldMatrix);
    }
    // Set at every draw, so the rays move and scale with the item.
    mRaySystem.mTransform = mWorldMatrix;
    mRaySystem.Draw(g);
  }
  // The sprite is drawn plain, whatever mode the caller had set.
  g.SetColorizeImages(false);
  g.SetDrawMode(kDrawModeNormal);
  SceneSprite::Draw(g);
}

}  // namespace Orvo
