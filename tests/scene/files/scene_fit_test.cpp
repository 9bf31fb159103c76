// Fitting a scene to the window: the design-size and window-shape cases,
// the one rule for a 4:3 desktop, and scene sizes that cannot be divided by.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/MainWindowLogic.h"
#include "scene/files/AnimationContainer.h"

namespace Orvo {
namespace {

// On a desktop no wider than 4:3 both axes share one scale, the smaller of window width / 1024 and
// window height / 768, and the scaled scene is centred. On a wider desktop each axis stretches by
// window / scene on its own, so the position stays 0.
TEST(SceneFit, ScalesAndCentresTheSceneSize) {
  struct Case {
    const char* name;
    int32_t desktopW, desktopH;  // decides the 4:3 rule, as the application does
    int32_t windowW, windowH;
    float sceneW, sceneH;
    float scaleX, scaleY, x, y;
  };
  // Second row: 1600 / 1024 = 1.5625, then x = (1600 - 800 x 1.5625) / 2 = 175 and y = (1200 - 600
  // x 1.5625) / 2 = 131.25. In the first 5:4 row 1.25 makes the scene 1600 wide, so x = (1280 -
  // 1600) / 2 = -160.
  const Case cases[] = {
      {"4:3 desktop, design-size scene", 1600, 1200, 1600, 1200, 1024, 768, 1.5625f, 1.5625f, 0, 0},
      {"4:3 desktop, smaller scene", 1600, 1200, 1600, 1200, 800, 600, 1.5625f, 1.5625f, 175, 131.25f},
      {"wide desktop, wide scene", 1920, 1080, 1280, 768, 1280, 768, 1, 1, 0, 0},
      {"wide desktop, design-size scene", 1920, 1080, 1280, 768, 1024, 768, 1.25f, 1, 0, 0},
      {"wide desktop, wide window", 1920, 1080, 1920, 1080, 1280, 768, 1.5f, 1.40625f, 0, 0},
      // 5:4 counts as 4:3: the design size is the reference, k = 1365 > 1280.
      {"5:4 desktop", 1280, 1024, 1280, 1024, 1280, 768, 1.25f, 1.25f, -160, 32},
      {"5:4 desktop, design-size scene", 1280, 1024, 1280, 1024, 1024, 768, 1.25f, 1.25f, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationContainer container;
    container.mSceneWidth = c.sceneW;
    container.mSceneHeight = c.sceneH;
    container.FitToWindow(c.windowW, c.windowH, IsDesktopWiderThan4By3(c.desktopW, c.desktopH));
    const SceneTransform& base = container.GetRoot().mBaseTransform;
    EXPECT_FLOAT_EQ(base.mScale.mX, c.scaleX);
    EXPECT_FLOAT_EQ(base.mScale.mY, c.scaleY);
    EXPECT_FLOAT_EQ(base.mPosition.mX, c.x);
    EXPECT_FLOAT_EQ(base.mPosition.mY, c.y);
  }
}

TEST(SceneFit, SceneWithoutAUsableSizeFillsTheWindow) {
  struct Case {
    float sceneW, sceneH;
    bool not4By3;
  };
  const Case cases[] = {{0, 768, true}, {1024, 0, true}, {0, 0, false}, {-1280, 768, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sceneW << " x " << c.sceneH);
    AnimationContainer container;
    container.mSceneWidth = c.sceneW;
    container.mSceneHeight = c.sceneH;
    container.FitToWindow(1280, 768, c.not4By3);
    const SceneTransform& base = container.GetRoot().mBaseTransform;
    for (float v : {base.mScale.mX, base.mScale.mY, base.mPosition.mX, base.mPosition.mY})
      EXPECT_TRUE(std::isfinite(v)) << v;
    // One bad side discards both: the width of {1024, 0} used alone would give 1280 / 1024 = 1.25,
    // and -1280 would mirror the scene with scale -1.
    if (c.not4By3) {
      EXPECT_FLOAT_EQ(base.mScale.mX, 1.0f);
      EXPECT_FLOAT_EQ(base.mPosition.mX, 0.0f);
    }
  }
}

TEST(SceneFit, RefitCentresTheStoredSizeInANewWindow) {
  AnimationContainer container;
  container.mSceneWidth = 1024;
  container.mSceneHeight = 768;
  container.FitToWindow(1024, 768, false);
  container.FitToWindow(1280, 768, true);
  // Held by reference, so the check after the last fit reads the live transform.
  const SceneTransform& base = container.GetRoot().mBaseTransform;
  EXPECT_FLOAT_EQ(base.mScale.mX, 1.25f);
  EXPECT_FLOAT_EQ(base.mScale.mY, 1.0f);
  // No window yet: nothing moves.
  container.FitToWindow(0, 0, false);
  // A zero width taken at face value would have scaled the scene to 0.
  EXPECT_FLOAT_EQ(base.mScale.mX, 1.25f);
}

}  // namespace
}  // namespace Orvo
