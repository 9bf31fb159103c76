// Presets, their registry and the wobble's sine table.

#include "scene/particles/ParticlePreset.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "render/image/Image.h"

namespace Orvo {

// Presets live in two places: an owning list that holds each one made, and a name map of plain
// pointers into it. Creating a preset adds it to both, though a taken name leaves the map as it
// was. Removal works in the opposite direction, clearing the map's pointers before the list frees
// what they point at. The sine table is independent of the presets and is filled on the first
// request.
std::map<std::string, ParticlePreset*> gParticlePresets;
std::array<float, kParticleSineSteps> gParticleSineTable{};

namespace {

struct OwnedPreset {
  std::unique_ptr<ParticlePreset> preset;
  const void* owner;
};

// Owns every preset made, including those whose name was taken, so that
// none is lost before its owner removes it.
std::vector<OwnedPreset>& AllPresets() {
  static std::vector<OwnedPreset> presets;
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
  // One centre serves all three key tracks; a preset that needs them apart sets the fields after
  // Init.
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

ParticlePreset* CreateParticlePreset(const std::string& name, const void* owner) {
  auto preset = std::make_unique<ParticlePreset>();
  preset->flags = 0;
  ParticlePreset* raw = preset.get();
  // The raw pointer is taken first because the move empties `preset`. It stays valid when the list
  // grows, since only the unique_ptr moves, not the preset.
  AllPresets().push_back({std::move(preset), owner});
  gParticlePresets.emplace(name, raw);  // keeps an existing entry
  return raw;
}

ParticlePreset* FindParticlePreset(const std::string& name) {
  auto it = gParticlePresets.find(name);
  return it == gParticlePresets.end() ? nullptr : it->second;
}

void RemoveParticlePresets(const void* owner) {
  // Null is the default owner, so presets made without one stay until ClearParticlePresets.
  if (owner == nullptr) return;
  auto& all = AllPresets();
  for (const OwnedPreset& owned : all) {
    if (owned.owner != owner) continue;
    // Matches by pointer, not name, so a preset that never got its name cannot remove the entry of
    // the one that did.
    auto it = gParticlePresets.begin();
    while (it != gParticlePresets.end()) it = it->second == owned.preset.get() ? gParticlePresets.erase(it) : std::next(it);
  }
  std::erase_if(all, [owner](const OwnedPreset& owned) { return owned.owner == owner; });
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
