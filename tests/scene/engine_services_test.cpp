// The scene engine's services to the framework: installed and removed, and
// safe to call before the console or the scene state manager exist.

#include <gtest/gtest.h>

#include "app/SceneServices.h"
#include "render/graphics/Graphics.h"
#include "scene/engineservices/SceneEngineServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {
namespace {

TEST(SceneEngineServicesTest, InstalledWithTheFrameworkAndRemovedAgain) {
  InstallSceneServices();
  InstallSceneServices();  // again: harmless
  EXPECT_NE(dynamic_cast<SceneEngineServices*>(GetSceneServices()), nullptr);

  // Nothing to draw or refit yet: each call does nothing.
  Graphics g;
  DrawDebugConsole(g);
  DrawSceneOverlay(g, 10.0f, 20.0f, true);
  RefitLoadedScenes();
  {
    SceneStateManager manager;
    ASSERT_EQ(gSceneStateManager, &manager);
    DrawSceneOverlay(g, 10.0f, 20.0f, true);
    RefitLoadedScenes();  // no scene loaded
  }

  SceneServices other;
  SetSceneServices(&other);
  RemoveSceneServices();  // someone else's services stay
  EXPECT_EQ(GetSceneServices(), &other);
  InstallSceneServices();
  RemoveSceneServices();
  EXPECT_EQ(GetSceneServices(), nullptr);
}

}  // namespace
}  // namespace Orvo
