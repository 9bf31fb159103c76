#pragma once

// A private place for each test: a temporary folder holding the per-user
// folders (XDG variables pointed into it) and a start-up folder the test may
// fill, entered for the test and left afterwards; the game's globals the
// front end sets are put back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/settings/Registry.h"
#include "core/util/StringUtils.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/text/IniReader.h"
#include "scene/services/LanguageFolder.h"

namespace gameapp_test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("silva_gameapp_" + std::to_string(std::random_device{}()));
    fs::remove_all(root);
    start = root / "start";
    dataFolder = root / "data" / "Hollowmere" / "Silvaquen";
    fs::create_directories(start);
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    SaveEnv("XDG_DATA_HOME", (root / "data").string());
    SaveEnv("XDG_CONFIG_HOME", (root / "config").string());
    SaveEnv("XDG_CACHE_HOME", (root / "cache").string());
    SaveEnv("XDG_RUNTIME_DIR", (root / "runtime").string());
    previousFolder = fs::current_path();
    fs::current_path(start);
    previousAppData = Orvo::GetAppDataFolder();
    Orvo::SetAppDataFolder(dataFolder.string() + "/");
    ResetGlobals();
  }

  void TearDown() override {
    ResetGlobals();
    Orvo::gAppDataFolder = previousAppData;
    fs::current_path(previousFolder);
    for (const auto& [name, value] : savedEnv) {
      if (value.has_value) {
        setenv(name.c_str(), value.text.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  static void ResetGlobals() {
    // The settings store opens under the XDG folders of its first use: saved
    // and closed, so each test's opens in its own sandbox and none writes
    // into a sandbox that is gone.
    Orvo::CloseRegistryStore();
    Orvo::gGameSettings = Orvo::GameSettings();
    // Forgotten, not saved: a test's players stay in its own folder.
    Orvo::gProfileStore = Orvo::ProfileStore();
    Orvo::IniReader::ReleaseCache();
    Orvo::SetLanguageFolder("loc\\");
  }

  fs::path root;
  fs::path start;
  fs::path dataFolder;

 private:
  struct SavedValue {
    bool has_value = false;
    std::string text;
  };
  void SaveEnv(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    savedEnv.emplace_back(name, SavedValue{old != nullptr, old != nullptr ? old : ""});
    setenv(name.c_str(), value.c_str(), 1);
  }

  fs::path previousFolder;
  std::string previousAppData;
  std::vector<std::pair<std::string, SavedValue>> savedEnv;
};

}  // namespace gameapp_test
