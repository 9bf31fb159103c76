// Fuzzes the resource manifest reader: parse, then load every group and
// delete it again without an application, so every image and sound load
// fails cleanly and only the fonts that read no file (system fonts and
// copies of other fonts) load.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/resources/ResourceManager.h"
#include "fuzz/FuzzScratchFile.h"

namespace {

class FileFreeResourceManager : public Orvo::ResourceManager {
 public:
  FileFreeResourceManager() : ResourceManager(nullptr) {}

 protected:
  // A fuzzed descriptor path could name a device that never ends.
  bool LoadFont(FontRes* res) override {
    const bool fileFree = res->mPath.rfind("!sys:", 0) == 0 || res->mPath.rfind("!ref:", 0) == 0;
    if (!fileFree || !res->mImagePath.empty()) return Fail("Failed to load font: " + res->mPath);
    return ResourceManager::LoadFont(res);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("manifest", ".xml");
  fuzz::WriteScratchFile(path, data, size);
  FileFreeResourceManager manager;
  manager.ParseManifest(path);
  manager.GetErrorText();
  for (const auto* map : {&manager.GetImageMap(), &manager.GetSoundMap(), &manager.GetFontMap()})
    for (const auto& entry : *map) {
      manager.LoadResources(entry.second->mResGroup);
      manager.GetFont(entry.first);
    }
  for (const auto* map : {&manager.GetImageMap(), &manager.GetSoundMap(), &manager.GetFontMap()})
    for (const auto& entry : *map) manager.DeleteGroup(entry.second->mResGroup);
  std::filesystem::remove(path);
  return 0;
}
