// The scene screen base: it shows the scene's root while it lives and gives
// it back its visibility afterwards, and input handed to its scene host goes
// through the screen's own (overridden) handling.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "scene/host/Menu.h"

namespace Orvo::gamescreen_test {
namespace {

class CountingMenu : public cMenu {
 public:
  using cMenu::cMenu;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override {
    ++presses;
    cMenu::MouseDown(x, y, clickCount);
  }
  int presses = 0;
};

TEST(SceneScreen, ShowsTheRootWhileItLivesAndRoutesHostInputThroughItsOverrides) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(SILVA_TEST_DATA_DIR "/screen");
  {
    SceneStateManager manager;
    AnimationCore keeper("intro_main", "");  // holds the file across both screens
    SceneObject* root = keeper.GetRoot();
    root->SetVisible(false);
    {
      CountingMenu menu("intro_main", "");
      EXPECT_TRUE(root->IsEffectivelyVisible());
      EXPECT_EQ(root->mInterListener, &menu);
      AnimationCore& host = menu;
      host.MouseDown(1, 2, 1);  // the host's slot reaches the screen's override
      menu.MouseDown(1, 2, 1);
      EXPECT_EQ(menu.presses, 2);
    }
    EXPECT_FALSE(root->IsEffectivelyVisible());
  }
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace Orvo::gamescreen_test
