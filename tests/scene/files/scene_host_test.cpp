// The scene host: the entry counter, shared containers, listener codes,
// input routed to the top layer, the update step and run-time objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/files/AnimationContainer.h"
#include "scene/host/AnimationCore.h"
#include "scene/state/SceneStateManager.h"
#include "tests/scene/files/RecordingObject.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo {
namespace {

using testing::CapturedLog;
using testing::RecordingObject;
using testing::ScopedCurrentFolder;
using testing::ScopedMaker;

class CodeRecorder : public AnimationListener {
 public:
  void OnAnimationEvent(int code, AnimationCore* /*host*/, SceneObject* /*object*/) override { codes.push_back(code); }
  std::vector<int> codes;
};

class SceneHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingObject::sAlive = 0;
    RecordingObject::sLog = {};
  }

  ScopedCurrentFolder folder{SILVA_TEST_DATA_DIR "/scene"};
  ScopedMaker sprites{1, &MakeSceneObject<RecordingObject>};
  CapturedLog log;
  SceneStateManager manager;
};

TEST_F(SceneHostTest, EntryCountAndSharedContainer) {
  auto first = std::make_unique<AnimationCore>("Host_Scene", "");
  int32_t entered = 0;
  EXPECT_TRUE(manager.GetIntVar("host_scene_ENTER_CNT", &entered));
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(first->GetEntryCount(), 1);
  // Scene names that differ in case share the variable and the file.
  auto second = std::make_unique<AnimationCore>("host_scene", "shelf");
  manager.GetIntVar("host_scene_ENTER_CNT", &entered);
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(second->GetEntryCount(), 2);
  EXPECT_EQ(first->GetContainer(), second->GetContainer());
  EXPECT_EQ(manager.GetReferenceCount(first->GetContainer()), 2);
  // The named object is the second host's root; the first binds the whole scene.
  EXPECT_EQ(first->GetRoot(), &first->GetContainer()->GetRoot());
  ASSERT_NE(second->GetRoot(), nullptr);
  EXPECT_EQ(second->GetRoot()->mId, "shelf");
  EXPECT_EQ(second->GetRoot()->mOwner, second.get());
  // A name that is not found binds the whole scene.
  auto third = std::make_unique<AnimationCore>("host_scene", "nothing_of_that_name");
  EXPECT_EQ(third->GetRoot(), &third->GetContainer()->GetRoot());

  // Objects reach a live host through the file while any host holds it.
  SceneObject* book = first->FindObject("book");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetOwner(), first.get());
  first.reset();
  EXPECT_EQ(book->GetOwner(), second.get());
  third.reset();
  EXPECT_EQ(manager.GetLoadedScenes().size(), 1u);
  second.reset();
  EXPECT_TRUE(manager.GetLoadedScenes().empty());
}

// The first host of a shared scene ends while a second one shows it: the
// objects' notices go to the second host, never to the ended one.
TEST_F(SceneHostTest, NoticesOutliveTheHostThatBoundThem) {
  auto first = std::make_unique<AnimationCore>("host_scene", "");
  first->Reset();
  AnimationCore second("host_scene", "shelf");
  SceneObject* book = second.FindObject("book");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->mObjectListener, first.get());
  first.reset();
  EXPECT_EQ(book->mObjectListener, &second);
  book->OnPlayerEvent(&book->mPlayer, 0);
  EXPECT_EQ(second.GetRunningCount(), 1);
}

TEST_F(SceneHostTest, ListenerCodesFollowTheCounts) {
  AnimationCore host("host_scene", "");
  CodeRecorder recorder;
  host.mListener = &recorder;
  SceneObject* a = host.FindObject("book");
  SceneObject* b = host.FindObject("pen");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two animations start one after the other and stop one after the other.
  host.OnObjectEvent(a, 0);
  host.OnObjectEvent(b, 0);
  EXPECT_EQ(host.GetRunningCount(), 2);
  host.OnObjectEvent(a, 1);
  host.OnObjectEvent(b, 1);
  EXPECT_EQ(recorder.codes, (std::vector<int>{0, 2, 2, 3, 3, 1}));
  EXPECT_EQ(host.GetRunningCount(), 0);

  struct Row {
    int playerEvent;
    int code;
  };
  const Row rows[] = {{2, 4}, {3, 6}, {4, 5}, {5, 7}, {6, 8}, {7, 9}, {8, -1}, {42, -1}};
  for (const Row& row : rows) {
    recorder.codes.clear();
    host.OnObjectEvent(a, row.playerEvent);
    EXPECT_EQ(recorder.codes, row.code < 0 ? std::vector<int>{} : std::vector<int>{row.code}) << row.playerEvent;
  }
  EXPECT_EQ(host.GetPausedCount(), 0);  // one pause, one resume
  host.OnObjectEvent(a, 6);
  EXPECT_EQ(host.GetPausedCount(), 1);
  // The counts move without a listener too; a stop never seen starting
  // does not drive them below zero.
  host.mListener = nullptr;
  host.OnObjectEvent(a, 1);
  host.OnObjectEvent(a, 7);
  host.OnObjectEvent(a, 7);
  EXPECT_EQ(host.GetRunningCount(), 0);
  EXPECT_EQ(host.GetPausedCount(), 0);
}

TEST_F(SceneHostTest, InputGoesToTheTopLayer) {
  AnimationCore host("host_layers", "");
  host.mListener = &host;
  host.Reset();
  host.ResolveResources();
  host.GetRoot()->UpdateColorTree();
  SceneObject* dialog = host.FindObject("dialog");
  ASSERT_NE(dialog, nullptr);

  host.MouseDown(5, 5, 1);
  const std::vector<std::string> everyone = RecordingObject::sLog.order;
  EXPECT_EQ(everyone.size(), 4u);  // the four sprites, none takes the press

  RecordingObject::sLog = {};
  host.PushLayer(dialog);
  host.PushLayer(dialog);
  EXPECT_EQ(host.GetLayers().size(), 1u);
  host.MouseDown(5, 5, 1);
  host.KeyDown(13);
  // Only the layer's subtree hears the press and the key.
  EXPECT_EQ(RecordingObject::sLog.order,
            (std::vector<std::string>{"dialog", "dialog_button", "dialog:key", "dialog_button:key"}));

  SceneObject* stranger = host.FindObject("background");
  host.PopLayer(stranger);  // never pushed: nothing changes
  EXPECT_EQ(host.GetLayers().size(), 1u);
  host.PopLayer(dialog);
  RecordingObject::sLog = {};
  host.MouseDown(5, 5, 1);
  EXPECT_EQ(RecordingObject::sLog.order, everyone);
}

TEST_F(SceneHostTest, EachUpdateAdvancesTheTreeByOneHundredthOfASecond) {
  AnimationCore host("host_layers", "");
  host.Update();
  host.Update();
  auto* background = dynamic_cast<RecordingObject*>(host.FindObject("background"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->updates, (std::vector<float>{0.01f, 0.01f}));
}

TEST_F(SceneHostTest, ObjectsMadeAtRunTime) {
  AnimationCore host("host_layers", "");
  SceneObject* root = host.GetRoot();
  SceneObject* last = host.CreateObject("sprite", "made_last", root, false, nullptr);
  SceneObject* first = host.CreateObject("sprite", "made_first", root, true, nullptr);
  SceneObject* before = host.CreateObject("no_such_type", "made_before", root, false, last);
  ASSERT_NE(last, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(root->FirstChild(), first);
  EXPECT_EQ(root->LastChild(), last);
  EXPECT_EQ(before->NextSibling(), last);
  EXPECT_EQ(before->mTypeId, 0);
  EXPECT_NE(dynamic_cast<RecordingObject*>(last), nullptr);
  for (SceneObject* made : {first, last, before}) {
    EXPECT_TRUE(made->mCreatedAtRunTime);
    EXPECT_EQ(made->mOwner, &host);
    ASSERT_EQ(made->mAnimations.size(), 1u);
    EXPECT_EQ(made->GetCurrentAnimation(), made->mAnimations[0].get());
    EXPECT_NE(made->GetCurrentAnimation()->GetKeyAt(0), nullptr);
  }
  // A second object of an id the parent holds is not made.
  const int alive = RecordingObject::sAlive;
  EXPECT_EQ(host.CreateObject("sprite", "made_last", root, false, nullptr), nullptr);
  EXPECT_EQ(RecordingObject::sAlive, alive);
  EXPECT_TRUE(log.Contains("made_last")) << log.All();
}

// A stopped animation tells its object's subtree, with the loop flag.
TEST_F(SceneHostTest, StoppedAnimationTellsTheSubtree) {
  ScopedMaker conditions(35, &MakeSceneObject<RecordingObject>);
  AnimationCore host("host_events", "");
  host.mListener = &host;
  SceneObject* mover = host.FindObject("mover");
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(mover->GetCurrentAnimation(), nullptr);
  host.OnObjectEvent(mover, 0);
  EXPECT_TRUE(RecordingObject::sLog.order.empty());
  host.OnObjectEvent(mover, 1);
  // Only the mover's own subtree hears it; the loop flag is the value.
  EXPECT_EQ(RecordingObject::sLog.order, (std::vector<std::string>{"mover_done:event 6 mover 1"}));

  RecordingObject::sLog = {};
  SceneObject* still = host.FindObject("still");
  host.OnAnimationEvent(AnimationListener::kStopped, &host, still);
  host.OnAnimationEvent(AnimationListener::kStarted, &host, mover);
  EXPECT_EQ(RecordingObject::sLog.order, (std::vector<std::string>{"still_done:event 6 still 0"}));
}

TEST_F(SceneHostTest, MissingSceneGivesAnEmptyRoot) {
  AnimationCore host("no_such_scene", "anything");
  host.Reset();
  host.Update();
  host.MouseDown(1, 1, 1);
  host.MouseUp(1, 1, 1);
  EXPECT_EQ(host.GetRoot()->ChildCount(), 0u);
}

}  // namespace
}  // namespace Orvo
