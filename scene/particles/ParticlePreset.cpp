// Presets, their registry and the wobble's sine table.

#include "scene/particles/ParticlePreset.h"

#include <cmath>
#include <memory>
#include <vector>

#include "render/image/Image.h"

namespace Orvo {

std::map<std::string, ParticlePreset*> gParticlePresets;
std::array<float, kParticleSineSteps> gParticleSineTable{};

namespace {

// Owns every preset ever made, including those whose name was taken, so that
// none is lost for the rest of the run.
std::vector<std::unique_ptr<ParticlePreset>>& AllPresets() {
  static std::vector<std::unique_ptr<ParticlePreset>> presets;
  return presets;
}

bool gSineTableFilled = false;

}  // namespace

void ParticlePreset::Init(Image* presetImage, int presetFlags, float presetDamping, float center,
                          FloatPoint presetGravity, int presetTimeScale) {
  image = presetImage;
  flags = presetFlags;
  damping = presetDamping;
  gravity = presetGravity;
  colorCenter = rotationCenter = scaleCenter = center;
  timeScale = presetTimeScale;
  baseTransform.SetIdentity();
  rotationPeriod = -1;
  scalePeriod = -1;
  startKey = centerKey = finishKey = ParticleKey{};
  floor = 0.0f;
  sinePeriod = 0;
  sineAmplitude = 0.0f;
  sourceRect = image ? image->GetCelRect(0, 0) : IntRect();
}

ParticlePreset* CreateParticlePreset(const std::string& name) {
  auto preset = std::make_unique<ParticlePreset>();
  preset->flags = 0;
  ParticlePreset* raw = preset.get();
  AllPresets().push_back(std::move(preset));
  gParticlePresets.emplace(name, raw);  // keeps an existing entry
  return raw;
}

ParticlePreset* FindParticlePreset(const std::string& name) {
  auto it = gParticlePresets.find(name);
  return it == gParticlePresets.end() ? nullptr : it->second;
}

void ClearParticlePresets() {
  gParticlePresets.clear();
  AllPresets().clear();
}

void FillParticleSineTable() {
  if (gSineTableFilled) return;
  for (int i = 0; i < kParticleSineSteps; ++i)
    gParticleSineTable[i] = static_cast<float>(std::sin(i * 2 * 3.14159 / kParticleSineSteps));
  gSineTableFilled = true;
}

}  // namespace Orvo
