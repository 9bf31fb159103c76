// The global registry of named effects.

#include <algorithm>

#include "scene/effects/SceneEffect.h"

namespace Orvo {

namespace {

// The registry is one vector of plain pointers that each effect enters in its constructor and
// leaves in its destructor, so it owns nothing. As a function-local static it exists on first use,
// even from another file's static initialiser.
std::vector<SceneEffect*>& Registry() {
  static std::vector<SceneEffect*> effects;
  return effects;
}

}  // namespace

// Five int32_t arguments follow the colour, so two swapped ones still compile; keep the order
// bandTime, particleLag, cellCount, alphaThreshold, coveragePercent.
SceneEffectLayout MakeSceneEffectLayout(int32_t layoutType, RgbaColor color, int32_t bandTime, int32_t particleLag,
                                        int32_t cellCount, int32_t alphaThreshold, int32_t coveragePercent,
                                        std::vector<SceneEffectParticle> pieceEmitters) {
  SceneEffectLayout layout;
  layout.layoutType = layoutType;
  layout.color = color;
  layout.bandTime = bandTime;
  layout.particleLag = particleLag;
  layout.cellCount = cellCount;
  layout.alphaThreshold = alphaThreshold;
  layout.coveragePercent = coveragePercent;
  layout.pieceEmitters = std::move(pieceEmitters);
  return layout;
}

SceneEffect::SceneEffect(int32_t type, int32_t durationMs, std::string name, SceneEffectLayout layout)
    : mDuration(durationMs), mType(type), mName(std::move(name)), mLayout(std::move(layout)) {
  EnsureBuiltInEffects();  // the game's definitions always come first
  Registry().push_back(this);
}

// mLayout keeps its member defaults here, for example layoutType 3 and bandTime 100.
SceneEffect::SceneEffect(int32_t type, int32_t durationMs, std::string name, std::vector<SceneEffectBurst> bursts)
    : mDuration(durationMs), mType(type), mName(std::move(name)), mBursts(std::move(bursts)) {
  EnsureBuiltInEffects();
  Registry().push_back(this);
}

SceneEffect::~SceneEffect() {
  auto& effects = Registry();
  // Closes the gap without reordering the remaining effects, which FindSceneEffect's first-match
  // rule depends on.
  effects.erase(std::remove(effects.begin(), effects.end(), this), effects.end());
}

// This is the live vector: creating or destroying an effect while iterating over it invalidates
// the iterators.
const std::vector<SceneEffect*>& GetSceneEffects() {
  EnsureBuiltInEffects();
  return Registry();
}

const SceneEffect* FindSceneEffect(const std::string& name) {
  for (const SceneEffect* effect : GetSceneEffects()) {
    if (effect->GetName() == name) return effect;
  }
  return nullptr;
}

}  // namespace Orvo
