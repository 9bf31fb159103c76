// Turns the rows of the preset table into registered particle presets.

#include "frontend/init/GameParticlePresets.h"

#include "frontend/init/ParticlePresetTable.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/GameLookups.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

// Without a resource cache the result is null, which registration accepts: it logs the image and
// still makes the preset.
Image* PresetImageLoader::LoadByPath(const std::string& path) {
  return gResourceCache != nullptr ? gResourceCache->GetImageByPath(path, false) : nullptr;
}

Image* PresetImageLoader::FindById(const std::string& id) { return GetGameImageByName(id.c_str()); }

namespace {

// Names the game's presets as their owner.
const char kGamePresetsOwner = 0;

// Colours are copied in the table's 0..255 range without conversion. The row's single scale fills
// both axes, so 0.5 gives scaleX and scaleY of 0.5.
ParticleKey ToKey(const PresetStageRow& stage) {
  ParticleKey key;
  key.red = stage.color[0];
  key.green = stage.color[1];
  key.blue = stage.color[2];
  key.alpha = stage.color[3];
  key.scaleX = key.scaleY = stage.scale;
  key.rotation = stage.rotation;
  return key;
}

}  // namespace

void RegisterGameParticlePresets(PresetImageLoader& images) {
  for (const ParticlePresetRow& row : kParticlePresetRows) {
    Image* image = row.imageSource == kPresetImageId ? images.FindById(row.image) : images.LoadByPath(row.image);
    if (image == nullptr) DebugLog("Particle preset %s: image %s not found", row.name, row.image);
    // The owner is identified by the constant's address; its value is not used. Release must pass
    // the same address to find these presets.
    ParticlePreset* preset = CreateParticlePreset(row.name, &kGamePresetsOwner);
    preset->Init(image, row.flags, row.damping, row.centerPoint, FloatPoint{0.0f, row.gravityY}, 1);
    preset->startKey = ToKey(row.start);
    preset->centerKey = ToKey(row.center);
    preset->finishKey = ToKey(row.finish);
  }
}

// Only presets created under this owner address are removed, so it has to match the one used at
// registration.
void ReleaseGameParticlePresets() { RemoveParticlePresets(&kGamePresetsOwner); }

}  // namespace Orvo
