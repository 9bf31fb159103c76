// The controller: a timeline whose keys start and stop the animation
// subtrees of objects below it.

#include <gtest/gtest.h>

#include <memory>

#include "scene/animation/SceneController.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::AddMoveAnimation;
using testing::MakeObject;

// A controller with a door (which has a knob) and a slave lamp below it.
struct Timeline {
  // Members are initialised in the order they are declared, so the controller must come first: the
  // raw pointers below it are filled by adding children to it, and the knob needs the door in the
  // same way. The fixture holds only borrowed pointers to the three objects.
  std::unique_ptr<SceneController> controller = std::make_unique<SceneController>(nullptr, true);
  SceneObject* door = controller->AddChildLast(MakeObject("door"));
  SceneObject* knob = door->AddChildLast(MakeObject("knob"));
  SceneObject* lamp = controller->AddChildLast(MakeObject("lamp"));

  Timeline() {
    controller->mId = "ctl";
    controller->AddAnimation("timeline")->SetFrameTime(0.1f);
    lamp->mIsSlave = true;
    // Frames of 0.1 s up to frame 100 make these runs ten seconds long. No test here updates that
    // far, so a target that stops was stopped by a key and did not simply reach its end.
    for (SceneObject* o : {door, knob, lamp}) AddMoveAnimation(*o, 0.1f, {{0, 0}, {100, 10}});
  }
  // GetKeyAt hands back the base key type, so the cast is needed to reach the command and the
  // object id. Keys must be added while "timeline" is the controller's current animation.
  SceneControllerKey* Key(uint32_t frame, int32_t command, const char* object) {
    SceneAnimation* a = controller->GetCurrentAnimation();
    a->AddKey(frame);
    auto* key = dynamic_cast<SceneControllerKey*>(a->GetKeyAt(frame));
    key->mCommand = command;
    key->mObjectId = object;
    return key;
  }
  // One update is 0.01 s and one timeline frame 0.1 s, so a frame takes about ten updates. Float
  // sums can fall just short of a key's time, which is why the tests run an update or more beyond
  // it.
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) controller->UpdateTree(0.01f);
  }
};

TEST(SceneControllerTest, KeysStartAndStopTheTargetsSubtree) {
  Timeline t;
  t.Key(0, SceneControllerKey::kPlay, "door");
  t.Key(20, SceneControllerKey::kStop, "door");
  t.controller->UpdateColorTree();
  ASSERT_TRUE(t.controller->mPlayer.Play(false));  // the own play, not the tree walk
  EXPECT_TRUE(t.door->mPlayer.IsRunning());
  EXPECT_TRUE(t.knob->mPlayer.IsRunning());
  EXPECT_FALSE(t.lamp->mPlayer.IsRunning());
  EXPECT_EQ(t.controller->GetTarget(), t.door);
  // 199 updates are 1.99 s, just before the stop key at frame 20 (20 x 0.1 s = 2 s). The two
  // further updates carry the clock across it.
  t.Run(199);
  EXPECT_TRUE(t.door->mPlayer.IsRunning());
  t.Run(2);  // two seconds in
  EXPECT_FALSE(t.door->mPlayer.IsRunning());
  EXPECT_FALSE(t.knob->mPlayer.IsRunning());
  EXPECT_EQ(t.controller->GetCommand(), SceneControllerKey::kStop);
}

TEST(SceneControllerTest, TargetsOutsideTheSubtreeAndCommandZeroDoNothing) {
  std::unique_ptr<SceneObject> root(MakeObject("root"));
  SceneObject* outside = root->AddChildLast(MakeObject("outside"));
  AddMoveAnimation(*outside, 0.1f, {{0, 0}, {10, 1}});
  Timeline t;
  t.Key(0, SceneControllerKey::kPlay, "outside");
  t.Key(5, 0, "door");
  t.Key(10, SceneControllerKey::kPlay, "door");
  ASSERT_TRUE(t.controller->mPlayer.Play(false));
  EXPECT_FALSE(outside->mPlayer.IsRunning());
  EXPECT_EQ(t.controller->GetTarget(), nullptr);
  // The id is kept even when the search finds nothing, so a null target does not imply an empty
  // id.
  EXPECT_EQ(t.controller->GetTargetId(), "outside");
  t.Run(60);
  EXPECT_EQ(t.controller->GetTarget(), t.door);  // command 0 only changed the target
  EXPECT_FALSE(t.door->mPlayer.IsRunning());
  t.Run(60);
  EXPECT_TRUE(t.door->mPlayer.IsRunning());

  // The controller may name itself.
  Timeline self;
  self.Key(0, 0, "ctl");
  // No update follows, so this key is not reached. It is there because a run needs a second key to
  // start.
  self.Key(1, SceneControllerKey::kPlay, "ctl");
  ASSERT_TRUE(self.controller->mPlayer.Play(false));
  EXPECT_EQ(self.controller->GetTarget(), self.controller.get());
}

TEST(SceneControllerTest, SlaveChildrenStartOnlyWhenACommandNamesThem) {
  Timeline t;
  // A run also needs a key at frame 0. This one names no object and carries command 0, so it
  // starts nothing by itself.
  t.Key(0, 0, "");
  t.Key(10, SceneControllerKey::kPlay, "lamp");
  t.controller->PlayAnimationTree(true);
  EXPECT_TRUE(t.door->mPlayer.IsRunning());
  EXPECT_FALSE(t.lamp->mPlayer.IsRunning());  // slaves are passed by
  t.Run(101);
  EXPECT_TRUE(t.lamp->mPlayer.IsRunning());
  EXPECT_TRUE(t.lamp->mDerivedActive);
}

TEST(SceneControllerTest, ATargetDeletedSinceItsKeyIsNotUsed) {
  Timeline t;
  t.Key(0, 0, "door");
  t.Key(10, SceneControllerKey::kPlay, "door");  // same id: no new search
  ASSERT_TRUE(t.controller->mPlayer.Play(false));
  EXPECT_EQ(t.controller->GetTarget(), t.door);
  // The fixture's door pointer dangles from here on, so the checks below ask only the controller.
  delete t.door;
  t.Run(101);
  EXPECT_EQ(t.controller->GetTarget(), nullptr);
  EXPECT_FALSE(t.controller->mPlayer.IsRunning());
}

TEST(SceneControllerTest, KeysCopyBlendAndResetTheirCommand) {
  SceneControllerKey a;
  a.mCommand = 2;
  a.mObjectId = "door";
  a.mPosition = {4, 4};
  SceneControllerKey b;
  b.mFrame = 10;
  a.mFrame = 0;
  SceneControllerKey out;
  out.Interpolate(a, b, 0.5f);
  EXPECT_EQ(out.mCommand, 2);
  EXPECT_EQ(out.mObjectId, "door");
  EXPECT_FLOAT_EQ(out.mPosition.mX, 2);
  SceneControllerKey copy;
  EXPECT_TRUE(copy.CopyFrom(&a));
  EXPECT_EQ(copy.mObjectId, "door");
  copy.Reset();
  EXPECT_EQ(copy.mCommand, 0);
  EXPECT_EQ(copy.mObjectId, "");
  EXPECT_TRUE(copy.SetAttribute("cntrl_object", "lamp"));
  EXPECT_EQ(copy.mObjectId, "lamp");
  EXPECT_TRUE(copy.SetAttribute("cntrl_cmd", "1"));
  EXPECT_EQ(copy.mCommand, 1);
  EXPECT_FALSE(copy.SetAttribute("cntrl_cmd", "go"));
  EXPECT_EQ(copy.mCommand, 0);

  // Reset drops the target.
  Timeline t;
  t.Key(0, SceneControllerKey::kPlay, "door");
  t.Key(1, 0, "door");
  ASSERT_TRUE(t.controller->mPlayer.Play(false));
  t.controller->Reset();
  EXPECT_EQ(t.controller->GetTarget(), nullptr);
  EXPECT_EQ(t.controller->GetTargetId(), "");
  EXPECT_EQ(t.controller->ChildCount(), 0u);
}

}  // namespace
}  // namespace Orvo
