#pragma once
// An application object whose registry lives in a file of a fresh folder,
// with the sound fields the settings touch made visible.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppBase.h"
#include "app/settings/Registry.h"
#include "platform/files/SettingsStore.h"
#include "tests/platform/TempFolder.h"

namespace Orvo::test {

class SettingsApp : public OrvoAppBase {
 public:
  using AppSoundServices::ambientVolume;
  using AppSoundServices::autoMuteCount;
  using AppSoundServices::musicVolume;
  using AppSoundServices::muteCount;
  using AppSoundServices::sfxVolume;
};

class SettingsAppTest : public ::testing::Test {
 protected:
  SettingsAppTest() { UseRegistryFile(FilePath()); }
  // The store is saved and closed before the folder goes.
  ~SettingsAppTest() override {
    mDisk.reset();
    CloseRegistryStore();
  }

  std::string FilePath() const { return mFolder / "settings.ini"; }
  // A store of its own on the same file, to look behind the application:
  // it sees what the application saved and saves its own changes at once.
  platform::SettingsStore& Disk() {
    FlushRegistryStore();
    mDisk.reset();
    mDisk = std::make_unique<platform::SettingsStore>(FilePath(), std::chrono::milliseconds(0));
    return *mDisk;
  }
  std::unique_ptr<SettingsApp> NewApp(const std::string& registryKey = "Silvaquen") {
    auto app = std::make_unique<SettingsApp>();
    app->mRegistryKey = registryKey;
    return app;
  }

  platform_test::TempFolder mFolder;
  std::unique_ptr<platform::SettingsStore> mDisk;
};

}  // namespace Orvo::test
