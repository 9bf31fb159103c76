// The sound-id and font binding.

#include "frontend/loading/ResourceBinding.h"

#include "app/resources/ResourceManager.h"
#include "frontend/loading/GameSoundIds.h"

namespace Orvo {

// Looks up sounds and fonts by id and keeps the results in globals. Both binders turn the resource
// manager's exception into a false return, and copy its text only when the caller passed a string.
Font* gFontGeneral = nullptr;
Font* gFontText = nullptr;

bool BindGameSounds(ResourceManager& resources, std::string* error) {
  try {
    for (size_t i = 0; i < kGameSoundCount; ++i) gGameSounds[i] = resources.GetSoundThrow(kGameSoundIds[i]);
  } catch (const ResourceManagerException& e) {
    if (error != nullptr) *error = e.what();
    return false;
  }
  return true;
}

bool BindLoadingFonts(ResourceManager& resources, std::string* error) {
  try {
    gFontGeneral = resources.GetFontThrow(kFontGeneralId);
    // When only this font is missing, gFontGeneral is already set and gFontText keeps its earlier
    // value.
    gFontText = resources.GetFontThrow(kFontTextId);
  } catch (const ResourceManagerException& e) {
    if (error != nullptr) *error = e.what();
    return false;
  }
  return true;
}

void UnbindGameSounds() {
  for (auto& slot : gGameSounds) slot = 0;
}

}  // namespace Orvo
