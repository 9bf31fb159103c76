// The scene engine's hooks into the framework: installed and removed, and
// safe to call before the console or the scene state manager exist.

#include <gtest/gtest.h>

#include "app/SceneHooks.h"
#include "render/graphics/Graphics.h"
#include "scene/hooks/SceneEngineHooks.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {
namespace {

TEST(SceneEngineHooksTest, InstalledWithTheFrameworkAndRemovedAgain) {
  InstallSceneHooks();
  InstallSceneHooks();  // again: harmless
  EXPECT_NE(dynamic_cast<SceneEngineHooks*>(GetSceneHooks()), nullptr);

  // Nothing to draw or refit yet: each call does nothing.
  Graphics g;
  DrawDebugConsole(g);
  DrawSceneOverlay(g, 10.0f, 20.0f);
  RefitLoadedScenes();
  {
    SceneStateManager manager;
    ASSERT_EQ(gSceneStateManager, &manager);
    DrawSceneOverlay(g, 10.0f, 20.0f);
    RefitLoadedScenes();  // no scene loaded
  }

  SceneHooks other;
  SetSceneHooks(&other);
  RemoveSceneHooks();  // someone else's hooks stay
  EXPECT_EQ(GetSceneHooks(), &other);
  InstallSceneHooks();
  RemoveSceneHooks();
  EXPECT_EQ(GetSceneHooks(), nullptr);
}

}  // namespace
}  // namespace Orvo
