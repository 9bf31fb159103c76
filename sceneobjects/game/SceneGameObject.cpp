// The clickable game object: attributes, highlight glow, spark flash,
// blinking, drawing and visibility. Hover and clicks are in
// GameObjectInput.cpp, the preset particle effects in
// GameObjectPresetEffect.cpp.

#include "sceneobjects/game/SceneGameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/services/GameLookups.h"
#include "scene/services/MiniGameServices.h"
#include "sceneobjects/drawables/ObjectDrawState.h"
#include "sceneobjects/game/PlacedMatrix.h"

namespace Orvo {

namespace {

// Runs the timed effects of a clickable sprite on integer counters. Update moves them by 10 per
// call whatever dt is, and Draw only reads them, so an extra drawing speeds nothing up. The glow
// follows mHighlight: the intensity climbs or falls in Update, and GetGlowAlpha turns it into the
// alpha of a second, additive drawing. The preset emitters are borrowed from another object's
// particle system, so they are touched only while mPresetSystemLife has not expired.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int32_t kFlashLength = 1000;

}  // namespace

// The base gets false so that InitObject runs here; inside the base constructor, virtual calls
// would stop at SceneSprite.
SceneGameObject::SceneGameObject(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  if (init) InitObject();
}

SceneGameObject::~SceneGameObject() { StopPresetEmitters(); }

// The token is made on first request and its int carries no meaning. This object holds the owning
// pointer, so the weak copies expire with it.
std::weak_ptr<void> SceneGameObject::GetLifeToken() {
  if (mLifeToken == nullptr) mLifeToken = std::make_shared<int>(0);
  return mLifeToken;
}

bool SceneGameObject::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_bAutoBlink") {
    mAutoBlink = value == "1" || value == "true";
    return true;
  }
  return SceneSprite::SetAttribute(name, value);
}

void SceneGameObject::StartHighlight(bool pulse) {
  // Repeating the call must not restart the pulse. Changing the pulse setting does restart it, at
  // the middle of its swing.
  if (mHighlight && mPulse == pulse) return;
  mPulse = pulse;
  mPulseTime = 0;
  mHighlight = true;
  if (IsSelectEffect()) StartPresetEffect();
}

// mIntensity and mPulse stay as they are, so a pulsing glow keeps pulsing while Update fades it:
// from 300 it takes 30 updates.
void SceneGameObject::StopHighlight() {
  mHighlight = false;
  if (IsSelectEffect()) StopPresetEmitters();
}

bool SceneGameObject::IsSelectEffect() const { return GetProperty(*this, "_sPresetEffect") == "select"; }

void SceneGameObject::Update(float dt) {
  SceneSprite::Update(dt);
  if (mSparkFlash) {
    mFlashTime += 10;
    // The flash still shows at exactly 1000; the 101st update reaches 1010 and ends it.
    if (mFlashTime > kFlashLength) {
      mFlashTime = 0;
      mSparkFlash = false;
    }
  }
  if (mHighlight) {
    mIntensity = std::min(mIntensity + 10, mIntensityMax);
    if (mPresetEmitter1 != nullptr && IsSelectEffect()) MoveSelectSparks();
  } else {
    mIntensity = std::max(mIntensity - 10, 0);
  }
  if (mPulse && mPulsePeriod > 0) mPulseTime = (mPulseTime + 10) % mPulsePeriod;
  if (mAutoBlink) {
    mBlinkTime = (mBlinkTime + 10) % 1000;
    // One sine per 100 updates, mapped to 0..1: full alpha at blink time 250, none at 750. A
    // combined alpha of 200 at the crest under a parent alpha of 128 gives 200 * 128 / 255 = 100.
    const double wave = (std::sin(mBlinkTime * kTwoPi * 0.001f) + 1.0) * 0.5;
    int32_t alpha = static_cast<int32_t>(std::lround(wave * mCombinedTransform.mColor.mAlpha));
    if (mParent != nullptr) alpha = alpha * mParent->mEffectiveColor.mAlpha / 255;
    mEffectiveColor.mAlpha = alpha;
  }
}

void SceneGameObject::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  // Tests the intensity, not mHighlight, so a glow that is fading out is still drawn.
  if (mIntensity > 0) DrawGlow(g);
  if (mSparkFlash && GetMiniGameServices() != nullptr) DrawSparkFlash(g);
}

int32_t SceneGameObject::GetGlowAlpha() const {
  if (mIntensity <= 0 || mIntensityMax <= 0) return 0;
  int32_t level = mIntensity * mHighlightAlpha / mIntensityMax;
  if (mPulse && mPulsePeriod > 0) {
    // The swing scales with the intensity as well, so it fades with the glow. With the default
    // settings, intensity 150 gives level 64 plus a swing of up to 64; at base alpha 255 that is
    // an alpha between 63 and 127.
    const int32_t amplitude = mIntensity * mPulseAmplitude / mIntensityMax;
    const double wave = (std::sin(mPulseTime * kTwoPi / static_cast<float>(mPulsePeriod)) + 1.0) * 0.5;
    level += static_cast<int32_t>(std::lround(wave * amplitude));
  }
  return std::clamp((mBaseTransform.mColor.mAlpha * level) >> 8, 0, 255);
}

void SceneGameObject::DrawGlow(Graphics& g) {
  // Must be read first: it depends on the base alpha, which is replaced below.
  const int32_t glowAlpha = GetGlowAlpha();
  // The sprite again, additive in white; the object's own colours come back
  // as they were (a blinking alpha included).
  const RgbaColor baseColor = mBaseTransform.mColor;
  const RgbaColor effectiveColor = mEffectiveColor;
  const int32_t drawMode = mDrawMode;
  mBaseTransform.mColor = RgbaColor(255, 255, 255, glowAlpha);
  mDrawMode = kDrawModeAdditive;
  UpdateColor();
  // The qualified call skips the virtual Draw, which would come back here without end.
  SceneSprite::Draw(g);
  mBaseTransform.mColor = baseColor;
  mDrawMode = drawMode;
  mEffectiveColor = effectiveColor;
}

void SceneGameObject::DrawSparkFlash(Graphics& g) {
  Image* spark = GetGameImageByName("IMAGE_ROCKET_SPARK");
  if (spark == nullptr) return;
  const float time = static_cast<float>(mFlashTime);
  // Grows from 0 to double size at 500 and shrinks to 0 at 1000, while the angle below makes one
  // full turn.
  const float scale = 2.0f * std::sin(time * std::numbers::pi_v<float> * 0.001f);
  const ScenePoint centre = QuadCentre(GetLocalQuad());
  const Matrix3x3 matrix = PlacedMatrix(mWorldMatrix, centre, scale, scale, time * kTwoPi * 0.001f);
  SceneQuad quad;
  quad.SetCentered(static_cast<float>(spark->GetCelWidth()), static_cast<float>(spark->GetCelHeight()));
  const IntRect source(0, 0, spark->GetCelWidth(), spark->GetCelHeight());
  ObjectDrawState state(g, kDrawModeAdditive, mEffectiveColor, true);
  g.DrawImageTransformed(spark, quad, matrix, source);
}

void SceneGameObject::MoveSelectSparks() {
  ScenePoint point;
  // Without a point the emitter stays where it was.
  if (!GetRandomPoint(&point) || mPresetSystemLife.expired()) return;
  ParticleEmitter* emitter = mPresetEmitter1;
  const FloatPoint world = mWorldMatrix.TransformPoint(point);
  Matrix3x3 inverse;
  // An emitter's position is in its own system's space, so the point goes from sprite to world and
  // then through the inverse of the system's transform.
  emitter->system->mTransform.Inverse(&inverse);
  const FloatPoint local = inverse.TransformPoint(world);
  emitter->position = local;
  emitter->positionShape.type = ParticleShape::kPoint;
  emitter->positionShape.f1 = local.mX;
  emitter->positionShape.f2 = local.mY;
}

void SceneGameObject::OnLoaded() {
  SceneSprite::OnLoaded();
  // A "select" effect waits for the highlight; other presets run whenever the object is visible.
  if (IsEffectivelyVisible() && (mHighlight || !IsSelectEffect())) StartPresetEffect();
}

void SceneGameObject::SetVisible(bool visible) {
  // Must be compared before the base call changes the state. Under a hidden parent this is true
  // for each SetVisible(true), so the effect's start below checks the effective visibility again.
  const bool changed = visible != IsEffectivelyVisible();
  SceneSprite::SetVisible(visible);
  if (changed) {
    if (!visible) {
      StopPresetEmitters();
    } else if (IsEffectivelyVisible() && (mHighlight || !IsSelectEffect())) {
      StartPresetEffect();
    }
  }
  if (IsEffectivelyVisible()) {
    StartLoopSoundsTree();
  } else {
    StopLoopSoundsTree();
  }
}

void SceneGameObject::StopPresetEmitters() {
  // The emitters live in another object's particle system, which may be
  // gone already when scenes are torn down.
  if (!mPresetSystemLife.expired()) {
    // Clears only bit 0 and leaves the other flags alone.
    if (mPresetEmitter1 != nullptr) mPresetEmitter1->active &= ~1u;
    if (mPresetEmitter2 != nullptr) mPresetEmitter2->active &= ~1u;
  }
  // Forgotten even when the system is gone, which makes a second call, such as the one from the
  // destructor, harmless.
  mPresetEmitter1 = nullptr;
  mPresetEmitter2 = nullptr;
  mPresetSystemLife.reset();
}

}  // namespace Orvo
