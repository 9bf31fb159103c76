// Presets from one additive spark: bright and full size at birth, fading and
// shrinking to nothing by the end of the particle's life. Rays and flashes
// start larger than sparks and tails.

#include "program/SparkPresets.h"

#include "scene/particles/ParticlePreset.h"

namespace Orvo {

namespace {

struct SparkLook {
  const char* name;
  float startScale;
  float damping;
};

constexpr SparkLook kLooks[] = {
    {"bonus_tail0", 1.0f, 0.98f},   {"bonus_tail1", 0.7f, 0.98f},   {"bonus_flash", 4.0f, 1.0f},
    {"bonus_spark0", 1.2f, 0.96f},  {"bonus_spark1", 0.8f, 0.96f},  {"fly_item_ray0", 2.0f, 1.0f},
    {"fly_item_ray1", 1.5f, 1.0f},  {"hint_spark1", 1.2f, 0.97f},   {"bigbang_door_ray", 2.5f, 0.98f},
    {"mark_ispy", 1.5f, 0.97f},     {"mark_spark", 1.0f, 0.97f},
};

}  // namespace

const std::vector<std::string>& GameScreenEffectPresetNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SparkLook& look : kLooks) out.emplace_back(look.name);
    return out;
  }();
  return names;
}

void RegisterSparkPresets(Image* spark) {
  for (const SparkLook& look : kLooks) {
    if (FindParticlePreset(look.name) != nullptr) continue;
    ParticlePreset* preset = CreateParticlePreset(look.name);
    preset->Init(spark, kParticleLive | kParticleAdditive | kParticleScaleKeys, look.damping, 0.5f, FloatPoint{0, 0},
                 1);
    preset->startKey.scaleX = preset->startKey.scaleY = look.startScale;
    preset->centerKey.scaleX = preset->centerKey.scaleY = look.startScale * 0.7f;
    preset->centerKey.alpha = 200.0f;
    preset->finishKey.scaleX = preset->finishKey.scaleY = 0.1f;
    preset->finishKey.alpha = 0.0f;
  }
}

}  // namespace Orvo
