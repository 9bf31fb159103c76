// The global registry of named effects.

#include <algorithm>

#include "scene/effects/SceneEffect.h"

namespace Orvo {

namespace {

std::vector<SceneEffect*>& Registry() {
  static std::vector<SceneEffect*> effects;
  return effects;
}

}  // namespace

SceneEffect::SceneEffect(int32_t type, int32_t durationMs, std::string name)
    : mDuration(durationMs), mType(type), mName(std::move(name)) {
  Registry().push_back(this);
}

SceneEffect::~SceneEffect() {
  auto& effects = Registry();
  effects.erase(std::remove(effects.begin(), effects.end(), this), effects.end());
}

const std::vector<SceneEffect*>& GetSceneEffects() { return Registry(); }

const SceneEffect* FindSceneEffect(const std::string& name) {
  for (const SceneEffect* effect : Registry()) {
    if (effect->GetName() == name) return effect;
  }
  return nullptr;
}

}  // namespace Orvo
