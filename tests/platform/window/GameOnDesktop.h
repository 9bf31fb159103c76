#pragma once

// The built game started on a test's own desktop as a player starts it: in
// the demo folder, on the X display given, with per-user folders of the
// test's own. For the test programs, which know the build and source
// folders (SILVA_BINARY_DIR, SILVA_SOURCE_DIR).

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/platform/window/VirtualXServer.h"

namespace platform::xtest {

// A fresh home for the game's settings and data under the temporary folder
// (config, data and cache made); empty when it cannot be made.
inline std::filesystem::path MakeGameHome(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path home = pattern;
  for (const char* sub : {"config", "data", "cache"}) std::filesystem::create_directories(home / sub);
  return home;
}

// The game's process, or -1 when it could not be started.
inline pid_t SpawnGame(const std::string& displayVariable, const std::filesystem::path& home,
                       const std::string& device3d = "software") {
  const std::string program = std::string(SILVA_BINARY_DIR) + "/silvaquen";
  const std::string demo = std::string(SILVA_SOURCE_DIR) + "/demo";
  return Spawn({"sh", "-c", "cd '" + demo + "' && exec '" + program + "' -device3d=" + device3d},
               {displayVariable, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_DATA_HOME=" + (home / "data").string(),
                "XDG_CACHE_HOME=" + (home / "cache").string(), "XDG_RUNTIME_DIR=" + home.string()});
}

}  // namespace platform::xtest
