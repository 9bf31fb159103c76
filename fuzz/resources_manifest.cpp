// Fuzzes the resource manifest reader: parse, then start every group and
// walk it without a host (every load fails cleanly).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/ResourceManager.h"

// Writes the input to a temporary file, since the manifest is parsed from a path, then loads and
// deletes the group of each image, sound and font entry. A group with three entries therefore goes
// through this three times.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("silva_fuzz_manifest_" + std::to_string(std::random_device{}()) + ".xml"))
                                      .string();
  {
    // The inner block closes the stream, so the bytes are flushed before the parser opens the
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Orvo::ResourceManager manager(nullptr);
  manager.ParseManifest(path);
  manager.GetErrorText();
  for (const auto* map : {&manager.GetImageMap(), &manager.GetSoundMap(), &manager.GetFontMap()})
    for (const auto& entry : *map) {
      manager.LoadResources(entry.second->mResGroup);
      manager.DeleteGroup(entry.second->mResGroup);
    }
  std::filesystem::remove(path);
  return 0;
}
