#pragma once

// Fixtures for tests that read the demo content as the game does: from the
// demo folder, where the archive and the loose files sit. The folder the test
// started in is restored afterwards, so other tests of the program see theirs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/pak/PakInterface.h"
#include "gameplay/inventory/SceneInventory.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo {

class InDemoFolderTest : public ::testing::Test {
 protected:
  InDemoFolderTest() : mSavedFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
  }
  ~InDemoFolderTest() override { std::filesystem::current_path(mSavedFolder); }

 private:
  std::filesystem::path mSavedFolder;
};

// Scenes of the demo loaded with every object class the game registers.
class DemoScenesTest : public InDemoFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
    RegisterSceneObjectClasses();
    RegisterInventoryObjectClass();
  }

  // Loads the scene with its keys applied and its transforms computed, as a
  // 4:3 desktop's window shows it: the play area's pixels are the window's.
  static bool Load(AnimationContainer& scene, const std::string& name) {
    if (!scene.Load(name, nullptr)) return false;
    scene.Reload();
    scene.FitToWindow(1024, 768, false);
    scene.GetRoot().UpdateTransformTree();
    return true;
  }
};

}  // namespace Orvo
