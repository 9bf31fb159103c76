// The life of a game object as the harness runs it, which is the game
// screen's order: OnInit at the host's reset, the stored properties applied,
// OnLoaded, then LoadState only while the game is effectively visible;
// leaving and a progress save both ask the game for its state first, and
// a modal game hidden and shown saves and restores itself. A probe game
// writes down each call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/factory/ObjectFactory.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/minigames/harness/MiniGameHost.h"
#include "tests/minigames/harness/SceneText.h"

namespace Orvo {
namespace {

std::vector<std::string> gCalls;

// Stands in for a game of type 56; "mark" is a property of its own.
class ProbeGame : public SceneBaseGame {
 public:
  ProbeGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {}
  void LoadState() override { gCalls.push_back("load"); }
  void SaveState() override { gCalls.push_back("save"); }

 protected:
  // The base has run its part of OnInit and OnLoaded before these hooks.
  void InitGame() override { gCalls.push_back("init"); }
  void RestoreGame() override { gCalls.push_back("loaded mark=" + GetProperty(*this, "mark")); }
};

constexpr int32_t kProbeType = 56;

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() : mPrevious(GetSceneObjectMaker(kProbeType)) {
    RegisterSceneObjectMaker(kProbeType, &MakeSceneObject<ProbeGame>);
    gCalls.clear();
  }
  ~LifecycleTest() override { RegisterSceneObjectMaker(kProbeType, mPrevious); }

  void AddProbeScene(const std::string& gameAttributes) {
    host.AddScene("probe_room",
                  mgtest::LocationScene(
                      "probe_room", R"(  <object type="minigame" id="probe" game_type="game_medallion" )" +
                                        gameAttributes + ">" + mgtest::StillKey(0, 0, 0, 0) +
                                        R"(
   <childs><object type="sprite" id="probe_area" _VklBack="1">)" +
                                        mgtest::StillKey(512, 384, 400, 300) + "</object></childs>\n  </object>\n"));
  }

  mgtest::MiniGameHost host;
  SceneObjectMaker mPrevious;
};

TEST_F(LifecycleTest, EnteringRunsInitThenStoredStateThenLoadedThenLoadState) {
  AddProbeScene("");
  ASSERT_TRUE(host.Enter("probe_room"));
  ASSERT_NE(dynamic_cast<ProbeGame*>(host.Game()), nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"init", "loaded mark=", "load"}));

  // Leaving asks the game for its state, then stores the properties; the
  // next visit is a new object that finds them before OnLoaded.
  host.Game()->SetProperty("mark", "kept");
  gCalls.clear();
  ASSERT_TRUE(host.ReEnter());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save", "init", "loaded mark=kept", "load"}));

  // Writing the progress file asks the game for its state.
  gCalls.clear();
  host.SaveGame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save"}));
  gCalls.clear();
  ASSERT_TRUE(host.SaveAndReload());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save", "init", "loaded mark=kept", "load"}));
}

TEST_F(LifecycleTest, HiddenGameIsNeitherLoadedNorSaved) {
  AddProbeScene(R"(_bShow="0")");
  ASSERT_TRUE(host.Enter("probe_room"));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"init", "loaded mark="}));
  gCalls.clear();
  host.SaveGame();
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, ModalGameSavesWhenHiddenAndLoadsWhenShown) {
  AddProbeScene(R"(_bModal="1")");
  ASSERT_TRUE(host.Enter("probe_room"));
  gCalls.clear();
  host.Game()->SetVisible(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save"}));
  host.Game()->SetVisible(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"save", "load"}));
  // A game that is not modal does neither.
  host.Game()->SetAttribute("_bModal", "0");
  gCalls.clear();
  host.Game()->SetVisible(false);
  host.Game()->SetVisible(true);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, StatusSurvivesLeavingAndSaving) {
  AddProbeScene("");
  ASSERT_TRUE(host.Enter("probe_room"));
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.Tick(4);
  ASSERT_TRUE(host.ReEnter());
  EXPECT_EQ(host.Status(), kMiniGameActive);
  EXPECT_EQ(host.Game()->GetSkipTime(), 40);
  host.Game()->Win();
  ASSERT_TRUE(host.SaveAndReload());
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

}  // namespace
}  // namespace Orvo
