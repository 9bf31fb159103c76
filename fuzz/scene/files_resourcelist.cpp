// Fuzzes the reader of the game's resource list and the cache over it:
// count and load every group (and the preload pass), then release them.
// Images and fonts are made in memory, so no file that the list names is
// ever opened.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzScratchFile.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"
#include "scene/resources/ResourceList.h"

namespace {

class InMemoryHost : public Orvo::ResourceCacheHost {
 public:
  Orvo::MemoryImage* LoadImageFile(const std::string& path) override {
    if (path.size() % 3 == 0) return nullptr;  // some loads fail
    auto* image = new Orvo::MemoryImage(nullptr);
    image->Create(2, 2);
    return image;
  }
  Orvo::ImageFont* LoadFontFile(const std::string& /*path*/) override { return nullptr; }
  bool HasFrameworkFont(const std::string& id) override { return id == "FONT_GENERAL"; }
  void CountLoadingStep() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("resources", ".xml");
  fuzz::WriteScratchFile(path, data, size);
  const Orvo::ResourceListFile list = Orvo::ReadResourceList(path);
  InMemoryHost host;
  Orvo::ResourceCache cache(&host);
  cache.Init();
  cache.CountResources(path, "", true);
  cache.LoadGroup(path, "", true);
  for (const Orvo::ResourceListGroup& group : list.groups) {
    cache.CountResources(path, group.id, false);
    cache.LoadGroup(path, group.id, false);
    for (const Orvo::ResourceListItem& item : group.items) {
      if (Orvo::MemoryImage* image = cache.GetImage(item.id)) {
        if (image->GetCelColumns() < 1 || image->GetCelRows() < 1) __builtin_trap();
      }
      cache.GetFont(item.id);
    }
  }
  for (const Orvo::ResourceListGroup& group : list.groups) cache.ReleaseGroup(group.id);
  cache.FreeAll();
  std::filesystem::remove(path);
  return 0;
}
