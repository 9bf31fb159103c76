#pragma once

// Registers the game's 47 particle presets (frontend/init/ParticlePresetTable)
// with the particle system. A preset whose image cannot be had is registered
// without one, so its particles draw nothing, and the debug log names the
// missing image. The presets hold images of the application's resource
// cache: the application releases them before the cache goes.

#include <string>

namespace Orvo {

class Image;

// Where the presets' images come from; the game's resource cache by default.
class PresetImageLoader {
 public:
  virtual ~PresetImageLoader() = default;
  // The image of a file path; null when it cannot be loaded.
  virtual Image* LoadByPath(const std::string& path);
  // The cached image of an image id; null when there is none.
  virtual Image* FindById(const std::string& id);
};

void RegisterGameParticlePresets(PresetImageLoader& images);
// Removes every preset RegisterGameParticlePresets made (those registered by
// others stay), so a later registration starts afresh.
void ReleaseGameParticlePresets();

}  // namespace Orvo
