#pragma once

// A named show or hide effect: an immutable record of a type, a duration and
// its parameters, kept in the global registry in the order of creation.
// Scripts name effects ("set_visible" with "_sEffect") and saved states keep a
// running effect's name, so both look effects up here. The game's own
// definitions are built with the registry (BuiltInEffects.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "render/image/RgbaColor.h"
#include "scene/particles/ParticleShape.h"

namespace Orvo {

// One piece emitter of a dissolve or rise mesh.
struct SceneEffectParticle {
  std::string preset;
  float rate = 0.0f;
  // Pixels per step against the sweep (negative values go along it).
  float speedMin = 0.0f, speedMax = 0.0f;
  int32_t life = 0, lifeSpread = 0;
  // 0 keeps the preset's colour, 1 takes the picture's.
  float tintRed = 0.0f, tintGreen = 0.0f, tintBlue = 0.0f;
};

// The mesh settings of dissolves and rises.
struct SceneEffectLayout {
  int32_t layoutType = 3;
  RgbaColor color{255, 255, 255, 0};
  int32_t bandTime = 100;
  int32_t particleLag = 0;
  int32_t cellCount = 0;
  int32_t alphaThreshold = 255;
  int32_t coveragePercent = 50;
  std::vector<SceneEffectParticle> pieceEmitters;
};

// One emitter started when a burst effect begins, on a ring around the
// object's centre.
struct SceneEffectBurst {
  int32_t emitterLife = 0;
  float rate = 0.0f;
  std::string preset;
  int32_t life = 0, lifeSpread = 0, startDelay = 0;
  // Outer radius of the ring, as a fraction of the centre-to-corner distance.
  float radiusFactor = 0.0f;
  float speedMin = 0.0f, speedMax = 0.0f;
  float angleMin = 0.0f, angleMax = 0.0f;  // radians
  ParticleShape velocityShape;
};

SceneEffectLayout MakeSceneEffectLayout(int32_t layoutType, RgbaColor color, int32_t bandTime, int32_t particleLag,
                                        int32_t cellCount, int32_t alphaThreshold, int32_t coveragePercent,
                                        std::vector<SceneEffectParticle> pieceEmitters);

class SceneEffect {
 public:
  enum Type : int32_t {
    kFadeIn = 1,
    kFadeOut = 2,
    kGrow = 3,
    kShrink = 4,
    kDissolve = 5,
    kRise = 6,
    kBurstFadeOut = 7,
    kBurstReveal = 8,
    kBurstOnly = 9,
  };

  // Each appends the effect to the registry; the destructor takes it out.
  SceneEffect(int32_t type, int32_t durationMs, std::string name, SceneEffectLayout layout = {});
  // A record with the default layout and the bursts in their start order.
  SceneEffect(int32_t type, int32_t durationMs, std::string name, std::vector<SceneEffectBurst> bursts);
  ~SceneEffect();
  SceneEffect(const SceneEffect&) = delete;
  SceneEffect& operator=(const SceneEffect&) = delete;

  int32_t GetType() const { return mType; }
  int32_t GetDuration() const { return mDuration; }
  const std::string& GetName() const { return mName; }
  const SceneEffectLayout& GetLayout() const { return mLayout; }
  const std::vector<SceneEffectBurst>& GetBursts() const { return mBursts; }

 private:
  int32_t mDuration;
  int32_t mType;
  std::string mName;
  SceneEffectLayout mLayout;
  std::vector<SceneEffectBurst> mBursts;
};

// Every effect, in the order of creation; the built-in definitions first.
const std::vector<SceneEffect*>& GetSceneEffects();
// The first effect of exactly that name (same length, same bytes); null when
// none.
const SceneEffect* FindSceneEffect(const std::string& name);

// The built-in show and hide effects and the scale pair, by name and by
// identity.
inline constexpr const char* kBuiltInFadeIn = "fade_in";
inline constexpr const char* kBuiltInFadeOut = "fade_out";
inline constexpr const char* kBuiltInScaleIn = "scale_in";
inline constexpr const char* kBuiltInScaleOut = "scale_out";
const SceneEffect* BuiltInShowEffect();
const SceneEffect* BuiltInHideEffect();

// Builds the game's definitions into the registry once (also done by the
// first registry look-up).
void EnsureBuiltInEffects();

}  // namespace Orvo
