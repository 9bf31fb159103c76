// The tutorial gate against a fake game screen and front end, and the
// tutorial show walk.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameScreenServices.h"
#include "tests/scene/FakeGameScreen.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::FakeGame;
using testing::MakeObject;

// Stands in as the global front end for as long as it lives: the constructor registers it and the
// destructor sets the pointer to null. A second one alive at the same time would take over the
// registration, and whichever died first would clear it for both.
class FakeFrontEnd : public FrontEndServices {
 public:
  FakeFrontEnd() { SetFrontEndServices(this); }
  ~FakeFrontEnd() override { SetFrontEndServices(nullptr); }
  bool GetShowTutorials() override { return mTips; }
  bool mTips = true;
};

TEST(TutorialGateTest, Table) {
  // Each row sets one property on a fresh object while the named tutorial runs. For
  // _sTutorialNoneLess the number at the end of the running tutorial's name is compared with the
  // value: "tut_5" gives 5, so 7 blocks because 5 is less than 7, while 5 and 3 let it through.
  // "intro" counts as -1, so 0 blocks and -2 does not.
  const struct {
    const char* tutorial;
    bool tips;
    const char* property;
    const char* value;
    bool blocked;
  } cases[] = {
      {"tut_5", true, "_sTutorialNoneLess", "7", true},
      {"tut_5", true, "_sTutorialNoneLess", "3", false},
      {"tut_5", true, "_sTutorialNoneLess", "5", false},
      {"intro", true, "_sTutorialNoneLess", "0", true},  // no trailing number: -1
      {"intro", true, "_sTutorialNoneLess", "-2", false},
      {"intro", true, "_sTutorialNoneLess", "x", true},  // no digits: 0
      {"tut_5", true, "_sTutorial", "tut_5", false},
      {"tut_5", true, "_sTutorial", "tut_4", true},
      {"tut_5", true, "_sTutorial", "", false},  // empty does not count
      {"tut_5", true, "_sTutorialReq", "tut_5", false},
      {"tut_5", true, "_sTutorialReq", "tut_6", true},
      {"tut_5", true, "_sTutorialNone", "tut_5", true},
      {"tut_5", true, "_sTutorialNone", "tut_6", false},
      {"tut_5", true, "_sOther", "1", false},
      // Tips off, or no tutorial running: only a required tutorial blocks.
      {"tut_5", false, "_sTutorialReq", "tut_5", true},
      {"tut_5", false, "_sTutorial", "tut_4", false},
      {"tut_5", false, "_sTutorialNoneLess", "7", false},
      {"", true, "_sTutorialReq", "x", true},
      {"", true, "_sTutorialNone", "", false},
      {"", true, "_sTutorial", "x", false},
  };
  FakeFrontEnd frontEnd;
  for (const auto& c : cases) {
    std::unique_ptr<SceneObject> o(MakeObject("o"));
    o->SetProperty(c.property, c.value);
    // Must run before FakeGame is built. The fake is local to the loop body, so each row starts
    // without a game screen, and even a property that would block has to let the object through.
    EXPECT_FALSE(o->IsTutorialBlocked()) << "no game screen: " << c.property;
    FakeGame game;
    game.mTutorial = c.tutorial;
    frontEnd.mTips = c.tips;
    EXPECT_EQ(o->IsTutorialBlocked(), c.blocked) << c.tutorial << " " << c.tips << " " << c.property << "=" << c.value;
  }
}

// A condition that counts the events it is offered and accepts them.
class CountingCondition : public SceneObject {
 public:
  CountingCondition() : SceneObject(nullptr, true) { mTypeId = 30; }
  int TestEvent(const SceneEvent& event) override {
    mSeen.push_back(event.type);
    return 2;
  }
  std::vector<int> mSeen;
};

TEST(TutorialShowTest, ShowsTheMatchingObjectsAndStartsTheirScripts) {
  std::unique_ptr<SceneObject> root(MakeObject("root"));
  // The tree is root with arrow (tut_1) and other (tut_2), and arrow holds the condition and
  // inner. Inner carries tut_1 as well, which tells a search that stops at the first match from
  // one that goes on below it.
  SceneObject* arrow = root->AddChildLast(MakeObject("arrow"));
  arrow->SetProperty("_sShowTut", "tut_1");
  arrow->SetVisible(false);
  auto* condition = new CountingCondition();
  condition->mId = "cond";
  arrow->AddChildLast(condition);
  SceneObject* inner = arrow->AddChildLast(MakeObject("inner"));
  inner->SetProperty("_sShowTut", "tut_1");  // below a match: not searched
  inner->SetVisible(false);
  // Inner needs an animation of its own; without one, the later check on its player could not show
  // that playing arrow also plays its children.
  testing::AddMoveAnimation(*inner, 0.1f, {{0, 0}, {1, 1}});
  testing::AddMoveAnimation(*arrow, 0.1f, {{0, 0}, {1, 1}});
  SceneObject* other = root->AddChildLast(MakeObject("other"));
  other->SetProperty("_sShowTut", "tut_2");
  other->SetVisible(false);
  root->UpdateColorTree();

  root->ShowTutorialTree("tut_1");
  EXPECT_TRUE(arrow->mEffectiveVisible);
  // The whole list is compared, so a second init event or an event of another type would fail here
  // too.
  EXPECT_EQ(condition->mSeen, std::vector<int>{EVENT_INIT});
  // Reads inner's own flag, which the show would have set had the search gone below arrow.
  EXPECT_FALSE(inner->mBaseTransform.mVisible);
  EXPECT_TRUE(arrow->mPlayer.IsRunning());
  EXPECT_TRUE(inner->mPlayer.IsRunning());  // the recursive play reached it
  EXPECT_FALSE(other->mBaseTransform.mVisible);

  // Kept for comparison: the same pointer afterwards means the effect was left alone, another one
  // means it was replaced.
  const SceneEffect* showing = arrow->mCurrentEffect;
  EXPECT_NE(showing, nullptr);  // the built-in show effect runs
  // Inner's script runs but it gets no show effect: playing is recursive, while the effect goes
  // only to the matching object.
  EXPECT_EQ(inner->mCurrentEffect, nullptr);

  root->HideTutorialTree("tut_3");  // no match: nothing changes
  EXPECT_EQ(arrow->mCurrentEffect, showing);
  root->HideTutorialTree("tut_1");
  EXPECT_NE(arrow->mCurrentEffect, nullptr);
  EXPECT_NE(arrow->mCurrentEffect, showing);  // now the hide effect
  EXPECT_EQ(inner->mCurrentEffect, nullptr);  // below a match: not searched
  EXPECT_EQ(other->mCurrentEffect, nullptr);
}

}  // namespace
}  // namespace Orvo
