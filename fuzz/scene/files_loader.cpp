// Fuzzes the scene loader through the XML parser: the input is a scene file,
// read into a container's tree, fitted to a window, walked and freed. The
// fuzzer works in a folder of its own, where "data\fuzz.xml" is the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzScratchFile.h"
#include "scene/files/AnimationContainer.h"

namespace {

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = fuzz::ScratchFile("scene", "");
    std::filesystem::create_directories(path / "data");
    std::filesystem::current_path(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = WorkFolder() / "data" / "fuzz.xml";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Orvo::AnimationContainer container;
  container.Load("fuzz", nullptr);
  container.FitToWindow(1280, 768, true);
  container.FitToWindow(1024, 768, false);
  container.FindObject("root");
  Orvo::SceneObject& root = container.GetRoot();
  root.UpdateColorTree();
  root.UpdateTree(0.01f);
  // A second load into the same container replaces the first tree.
  container.Load("fuzz", nullptr);
  return 0;
}
