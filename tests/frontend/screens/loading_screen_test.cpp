// The loading screen: the bar follows the progress, the screen becomes
// ready only once the loading's completion step has run (never merely when
// the counters meet), and then the first key release, mouse release or
// scene button fades to the main menu, once. Objects missing from the scene
// are skipped.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/WidgetManager.h"
#include "frontend/screens/LoadingMenu.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::screens_test {
namespace {

class StubStatus : public LoadingStatus {
 public:
  double GetProgress() override { return progress; }
  bool IsCompleted() override { return completed; }
  double progress = 0.0;
  bool completed = false;
};

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("data/loading.xml", SceneFile("Loading", kLoadingObjects));
    folder.Write("data/loading_bare.xml", SceneFile("Loading", ""));
    folder.Write("data/loading_text.xml",
                 SceneFile("Loading", std::string(kLoadingObjects) + "  <object type=\"text\" id=\"words\"/>\n"));
    folder.Write("data/loading_polygon.xml",
                 SceneFile("Loading", std::string(kLoadingObjects) + "  <object type=\"polygon\" id=\"shade\"/>\n"));
  }
  SceneObject* Object(CLoadingMenuGame& screen, const std::string& id) { return screen.GetRoot()->FindObject(id); }

  ScratchCurrentFolder folder{"loading"};
  FixedSizeImages images{16, 16};
  SceneEngine engine{&images};
  RecordingFrontEnd frontEnd;
  StubStatus status;
};

TEST_F(LoadingScreenTest, BecomesReadyOnlyAfterTheCompletionStep) {
  CLoadingMenuGame screen("loading", "Loading", &status);
  auto* bar = dynamic_cast<SceneProgress*>(Object(screen, "bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(Object(screen, "loading_text")->IsEffectivelyVisible());
  EXPECT_FALSE(Object(screen, "btn")->IsEffectivelyVisible());

  status.progress = 0.5;
  screen.Update();
  EXPECT_FLOAT_EQ(bar->mValue, 0.5f);
  EXPECT_FALSE(screen.mReady);

  // The counters met, but the thread still binds sounds and music.
  status.progress = 1.0;
  screen.Update();
  EXPECT_FLOAT_EQ(bar->mValue, 1.0f);
  EXPECT_FALSE(screen.mReady);
  EXPECT_TRUE(Object(screen, "loading_text")->IsEffectivelyVisible());
  screen.KeyUp(13);
  EXPECT_TRUE(frontEnd.fades.empty());

  status.completed = true;
  screen.Update();
  EXPECT_TRUE(screen.mReady);
  EXPECT_FALSE(Object(screen, "loading_text")->IsEffectivelyVisible());
  EXPECT_TRUE(Object(screen, "btn")->IsEffectivelyVisible());
}

TEST_F(LoadingScreenTest, KeyClickOrButtonContinuesOnceWhenReady) {
  const std::vector<std::pair<std::string, std::function<void(CLoadingMenuGame&)>>> inputs = {
      {"key release", [](CLoadingMenuGame& s) { s.KeyUp(27); }},
      {"mouse release", [](CLoadingMenuGame& s) { s.MouseUp(900, 20, 1); }},
      {"scene button", [](CLoadingMenuGame& s) { s.OnButtonClick("btn"); }},
  };
  for (const auto& [name, press] : inputs) {
    frontEnd.fades.clear();
    status.progress = 0.0;
    status.completed = false;
    CLoadingMenuGame screen("loading", "Loading", &status);
    screen.Update();
    press(screen);
    EXPECT_TRUE(frontEnd.fades.empty()) << name << " while loading";
    status.progress = 1.0;
    status.completed = true;
    screen.Update();
    press(screen);
    press(screen);
    for (const auto& [other, pressOther] : inputs) pressOther(screen);
    EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{4}) << name;
    EXPECT_TRUE(screen.mContinued) << name;
  }
}

TEST_F(LoadingScreenTest, ASceneWithoutItsObjectsStillBecomesReadyAndContinues) {
  CLoadingMenuGame screen("loading_bare", "Loading", &status);
  screen.Update();
  status.progress = 1.0;
  status.completed = true;
  screen.Update();
  EXPECT_TRUE(screen.mReady);
  screen.MouseUp(1, 1, 1);
  EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{4});
}

// The screen stands still between loading steps: an update marks it dirty
// only when drawing it again would give another picture, whether the change
// came from the scene, the screen's own update or a picture's pixels. A scene
// holding an object whose class has not vouched for its drawing (or whose
// drawing the signature cannot see) is drawn after every update.
TEST_F(LoadingScreenTest, AnUpdateMarksTheScreenDirtyOnlyWhenItsPictureChanges) {
  MemoryImage picture;
  picture.Create(8, 8);
  WidgetManager manager(nullptr);
  // How many updates in a row mark the screen dirty before one leaves it
  // clean (at most 10).
  const auto dirtyUpdates = [&manager](Widget& screen) {
    int count = 0;
    for (; count < 10; ++count) {
      screen.mDirty = false;
      manager.mDirty = false;
      manager.UpdateFrame();
      // The screen tells whether its picture changed before a draw pass.
      manager.SettleChanges();
      if (!manager.mDirty) break;
    }
    return count;
  };
  CLoadingMenuGame screen("loading", "Loading", &status);
  for (const char* id : {"bar", "loading_text", "btn"})
    dynamic_cast<SceneSprite*>(Object(screen, id))->SetImage(&picture);
  manager.AddChild(&screen);
  EXPECT_EQ(dirtyUpdates(screen), 1) << "the first picture";
  EXPECT_EQ(dirtyUpdates(screen), 0) << "nothing moved";

  // The screen's update sets the bar after the scene's; the scene's next
  // update moves it.
  status.progress = 0.5;
  EXPECT_EQ(dirtyUpdates(screen), 2) << "the bar moved";
  picture.BitsChanged();
  EXPECT_EQ(dirtyUpdates(screen), 1) << "a picture's pixels changed";
  status.progress = 1.0;
  status.completed = true;
  EXPECT_GE(dirtyUpdates(screen), 1) << "the bar filled and the button shows";
  EXPECT_EQ(dirtyUpdates(screen), 0);
  Object(screen, "btn")->SetVisible(false);
  EXPECT_EQ(dirtyUpdates(screen), 1) << "a script hid the button";
  manager.RemoveChild(&screen);

  // Text keeps nothing of its drawing but its measured lines; a polygon is
  // filled by the 3D path alone, out of the signature's sight.
  const struct {
    const char* scene;
    int stillAfter;
  } others[] = {{"loading_text", 1}, {"loading_polygon", 10}};
  for (const auto& other : others) {
    CLoadingMenuGame screen2(other.scene, "Loading", &status);
    manager.AddChild(&screen2);
    EXPECT_EQ(dirtyUpdates(screen2), other.stillAfter) << other.scene;
    manager.RemoveChild(&screen2);
  }
}

}  // namespace
}  // namespace Orvo::screens_test
