#pragma once

// One image of an effect scene: position, scale, angle and colour with the
// transform rebuilt after every change, and the motion values of one of four
// kinds (debris piece, feather, dust puff, splash drop). The effect scenes
// animate a few hundred of these without making scene objects for them;
// every random value comes from the effect generator in the order the inits
// below draw it, so one seed replays one effect.

#include <cstdint>

#include "core/math/Matrix3x3.h"
#include "render/image/RgbaColor.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class Graphics;
class Image;
class cParticleSystem;

enum class EffectKind : uint8_t { kNone, kDebris, kFeather, kDust, kSplash };

enum EffectSpriteFlags : uint8_t {
  kEffectAlive = 0x01,
  kEffectDying = 0x10,  // dust: fading out
};

// A glittering piece that opens into a slow sway, breathes, flickers red,
// zooms now and then, and falls when the collapse line passes its anchor.
struct DebrisMotion {
  int32_t age;  // ms
  int32_t swayPeriodX, swayPeriodY;  // ms
  float swayAmplitudeX, swayAmplitudeY;  // px
  int32_t spreadTime;  // ms until the sway is fully open
  int32_t swayPhase;   // ms
  float spin;          // radians per tick
  float anchorX, anchorY;  // centre of the sway; falling moves it
  int32_t pulsePeriodX, pulsePeriodY;  // ms
  int32_t pulsePhase;  // ms
  float baseScaleX, baseScaleY;
  int32_t glintPeriod, glintCentre, glintWidth;  // ms
  float fallSpeed;  // px per tick
  float floorY;     // bursts below this
  int32_t zoomPhase;  // ms
};

// A feather swinging around a point above its image as it falls.
struct FeatherMotion {
  int32_t phase;  // ms
  int32_t age;    // ms
  float pivotX, pivotY;
  float speedX, speedY;  // px per tick
};

// A puff that swells, sways and stops spinning; when set dying it sinks and
// fades over a second.
struct DustMotion {
  int32_t age;  // ms
  float driftX, driftY;    // px per tick
  float originX, originY;  // centre of the sway; the drift moves it
  int32_t swayPeriodX, swayPeriodY;  // ms
  float swayAmplitudeX, swayAmplitudeY;
  int32_t swayPhase;  // ms
  float spin;         // radians per tick
  int32_t fadeTime;   // ms
};

// A drop thrown up that shrinks, wobbles and bursts into spray at 1200 ms.
struct SplashMotion {
  int32_t age;  // ms
  float speedX, speedY;  // px per tick
  cParticleSystem* system;  // the spray goes here; not owned
  int32_t baseAlpha;
  float baseScaleX, baseScaleY;
};

struct EffectSprite {
  // Position in the owning scene object's local space.
  float x = 0.0f, y = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float angle = 0.0f;  // radians
  Matrix3x3 transform;
  Image* image = nullptr;  // not owned; cel (0, 0) is shown
  uint8_t flags = 0;
  RgbaColor color;  // opaque black until an init
  EffectKind kind = EffectKind::kNone;
  union {
    DebrisMotion debris;
    FeatherMotion feather;
    DustMotion dust;
    SplashMotion splash;
  };

  EffectSprite() : debris{} {}

  bool IsAlive() const { return (flags & kEffectAlive) != 0; }

  // transform = T(x, y) x S(scale) x R(angle): rotated, scaled, then moved.
  void UpdateTransform();
  // Cel (0, 0) centred on the sprite through matrix x transform, in the
  // sprite's colour times the tint (per channel, / 255, truncated).
  void Draw(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint) const;
  // Draw, then inside the glint window an additive pass in white whose alpha
  // rises and falls; the tint is not applied to that pass.
  void DrawWithGlint(Graphics& g, const Matrix3x3& matrix, const RgbaColor& tint) const;

  // Draws: spread time, sway phase and periods, amplitudes and their signs,
  // spin and its sign, pulse periods and phase, glint period and width,
  // glint centre, floor, zoom phase; then one step.
  void InitDebris(ScenePoint position, ScenePoint scale, float angle, const RgbaColor& color, Image* image,
                  ScenePoint anchor, bool settled);
  void StepDebris();
  // Draws: phase, then the signed sideways speed.
  void InitFeather(ScenePoint position, ScenePoint scale, float angle, const RgbaColor& color, Image* image,
                   ScenePoint pivot);
  void StepFeather();
  // Draws: sway phase, direction and size of the sway, both periods, the
  // signs of both amplitudes, spin and its sign.
  void InitDust(ScenePoint position, ScenePoint scale, float angle, const RgbaColor& color, Image* image,
                ScenePoint drift, bool settled);
  void StepDust();
  // No draws of its own; the burst at 1200 ms draws through the particles.
  void InitSplash(ScenePoint position, ScenePoint scale, float angle, const RgbaColor& color, Image* image,
                  ScenePoint speed, cParticleSystem* system);
  void StepSplash();

  // The step of the sprite's kind.
  void Step();
};

}  // namespace Orvo
