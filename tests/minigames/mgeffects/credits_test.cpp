// The credits object: the empty play mode at every start of the location,
// and the first visible click that completes the game and asks for the save
// and the return to the menu; hidden clicks and later clicks do nothing of
// their own, and without a player the completed flag is left alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectSceneFixture.h"
#include "minigames/credits/CreditsMiniGame.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameScreenServices.h"

namespace Orvo::mgeffects_test {
namespace {

// Loads a CreditsMiniGame under a bare root and clicks it, with two recording services standing as
// the global game screen and front end. Each recorder registers itself when built, clears the
// registration when destroyed, and logs its calls as text, so a test compares whole lists and
// catches extra calls as well as absent ones. The Credits struct runs the load steps in its
// constructor; a test then only has to click, hide the object or start it again.
class RecordingScreen : public GameScreenServices {
 public:
  RecordingScreen() { SetGameScreen(this); }
  ~RecordingScreen() override { SetGameScreen(nullptr); }
  void ChangeInterface(const std::string& type, const std::string& phase, const std::string& p1, const std::string& p2,
                       const std::string& p3, bool force) override {
    calls.push_back("interface " + type + "|" + phase + "|" + p1 + "|" + p2 + "|" + p3 + (force ? " forced" : ""));
  }
  void RequestSaveAndQuit() override { calls.push_back("save and quit"); }
  std::vector<std::string> calls;
};

class RecordingFrontEnd : public FrontEndServices {
 public:
  RecordingFrontEnd() { SetFrontEndServices(this); }
  ~RecordingFrontEnd() override { SetFrontEndServices(nullptr); }
  bool HasPlayer() override { return player; }
  void SetGameCompleted() override { calls.push_back("completed"); }
  // What HasPlayer answers; a test clears it before clicking to stand for a front end with no
  // player.
  bool player = true;
  std::vector<std::string> calls;
};

struct Credits {
  Credits() : root(nullptr, true) {
    credits = new CreditsMiniGame(nullptr, true);
    credits->mId = "credits";
    credits->mTypeId = 100;
    root.AddChildLast(credits);
    PlaceOnQuad(*credits, 0, 0, {});
    root.UpdateColorTree();
    root.InitTree();
    credits->OnLoaded();
  }
  bool Click() { return credits->MouseDown(512, 384, 1); }

  // The recorders come before the root, so both are registered when the constructor body runs
  // InitTree and OnLoaded, and members being destroyed in reverse order, they outlast the tree.
  RecordingScreen screen;
  RecordingFrontEnd frontEnd;
  SceneStateManager manager;
  SceneObject root;
  CreditsMiniGame* credits;
};

TEST(CreditsScene, LoadingTheStateSwitchesToTheEmptyPlayModeEveryTime) {
  Credits c;
  c.root.LoadStateTree();
  c.root.LoadStateTree();
  // Four bars and nothing between them: phase and all three parameters are empty, and without the
  // " forced" suffix force was false.
  const std::string expected = "interface INT_EMPTY||||";
  EXPECT_EQ(c.screen.calls, (std::vector<std::string>{expected, expected}));
  EXPECT_TRUE(c.frontEnd.calls.empty());
}

TEST(CreditsScene, OnlyTheFirstVisibleClickCompletesAndAsksToSaveAndLeave) {
  Credits c;
  EXPECT_TRUE(c.credits->IsArmed());
  c.credits->SetVisible(false);
  c.Click();
  EXPECT_TRUE(c.screen.calls.empty()) << "hidden: nothing";
  EXPECT_TRUE(c.credits->IsArmed()) << "hidden: still armed";

  c.credits->SetVisible(true);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.Click()) << "the base answers: not modal, nothing to close";
  EXPECT_EQ(c.screen.calls, (std::vector<std::string>{"save and quit"}));
  EXPECT_EQ(c.frontEnd.calls, (std::vector<std::string>{"completed"}));
  EXPECT_FALSE(c.credits->IsArmed());

  // InitTree by itself arms the object again; OnLoaded is not repeated here.
  c.root.InitTree();
  EXPECT_TRUE(c.credits->IsArmed()) << "every start of the location arms it again";
}

TEST(CreditsScene, WithoutAPlayerTheRequestStillGoesButTheFlagIsLeftAlone) {
  Credits c;
  c.frontEnd.player = false;
  c.Click();
  EXPECT_EQ(c.screen.calls, (std::vector<std::string>{"save and quit"}));
  EXPECT_TRUE(c.frontEnd.calls.empty());
}

TEST(CreditsScene, WithoutAGameScreenAClickOnlyDisarms) {
  Credits c;
  SetGameScreen(nullptr);
  c.Click();
  EXPECT_FALSE(c.credits->IsArmed());
  EXPECT_EQ(c.frontEnd.calls, (std::vector<std::string>{"completed"}));
  // Registers the recorder again, so that the fixture ends in the state it began in.
  SetGameScreen(&c.screen);
}

}  // namespace
}  // namespace Orvo::mgeffects_test
