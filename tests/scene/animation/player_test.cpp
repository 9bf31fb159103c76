// The animation player on its timer: the order of the events of a run,
// segment timing in single precision, holds, seeking, pause and stop, runs
// that cannot start, overshoot, and the animation walks over a subtree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/animation/TimeProcess.h"
#include "scene/model/SceneObject.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

using testing::AddMoveAnimation;
using testing::MakeObject;
using testing::RecordingListener;

// Player event codes as letters, steps folded: "S" started, "X" stopped,
// "R" rewound, "L" looped, "K" key reached, "." one or more steps,
// "P" paused, "U" resumed.
std::string Letters(const std::vector<int>& codes) {
  static const char kLetters[] = "SXRLK.PU";
  std::string out;
  for (int code : codes) {
    const char c = code >= 0 && code < 8 ? kLetters[code] : '?';
    if (c == '.' && !out.empty() && out.back() == '.') continue;
    out += c;
  }
  return out;
}

struct Played {
  RecordingListener listener;
  std::unique_ptr<SceneObject> o{MakeObject("o")};
  Played() { o->mObjectListener = &listener; }
  std::string Events() {
    std::string s = Letters(listener.Codes());
    listener.mEvents.clear();
    return s;
  }
  void Run(int updates, float dt = 0.01f) {
    for (int i = 0; i < updates; ++i) o->Update(dt);
  }
  float X() const { return o->mAnimatedTransform.mPosition.mX; }
};

TEST(TimeProcessTest, StartsStepsEndsAndReportsToItsListener) {
  struct Listener : xlb::time_process_listener<float> {
    void OnProcessEvent(xlb::time_process<float>*, int event) override { events.push_back(event); }
    std::vector<int> events;
  } listener;
  xlb::time_process<float> timer;
  EXPECT_FALSE(timer.Start(0));  // never had a duration
  EXPECT_FALSE(timer.IsRunning());
  timer.SetListener(&listener);
  EXPECT_TRUE(timer.Start(0.05f));
  timer.Update(0.02f);
  timer.Pause();
  timer.Update(1.0f);  // paused: nothing
  timer.Resume();
  timer.Update(0.04f);
  using T = xlb::time_process<float>;
  const std::vector<int> expected = {T::kStarted, T::kBegun,   T::kStep,    T::kPaused,
                                     T::kResumed, T::kStep,    T::kElapsed, T::kStopped};
  EXPECT_EQ(listener.events, expected);
  // A non-positive duration keeps the previous one; StartAt begins only near 0.
  listener.events.clear();
  EXPECT_TRUE(timer.StartAt(-1, 0.01f));
  EXPECT_FLOAT_EQ(timer.GetDuration(), 0.05f);
  EXPECT_EQ(listener.events, std::vector<int>{T::kStarted});
  timer.Pause();
  timer.Stop();
  EXPECT_EQ(listener.events, (std::vector<int>{T::kStarted, T::kPaused, T::kResumed, T::kStopped}));
  EXPECT_FALSE(timer.IsPaused());
}

TEST(SceneObjectPlayerTest, EventOrderOfARunWithAndWithoutLoop) {
  Played p;
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {5, 50}, {10, 100}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  EXPECT_EQ(p.Events(), "SRK");
  p.Run(200);
  EXPECT_EQ(p.Events(), ".K.KX");
  EXPECT_FALSE(p.o->mPlayer.IsRunning());
  EXPECT_FLOAT_EQ(p.X(), 100);

  ASSERT_TRUE(p.o->mPlayer.Play(true));
  p.Run(120);  // past the end of the first pass, short of the next key
  EXPECT_EQ(p.Events(), "SRK.K.KLRK.");
  EXPECT_TRUE(p.o->mPlayer.IsRunning());
  EXPECT_TRUE(p.o->mPlayer.IsLooping());
  p.o->mPlayer.Stop();
  EXPECT_EQ(p.Events(), "X");
}

TEST(SceneObjectPlayerTest, TheHundredAndFirstUpdateEndsAOneSecondSegment) {
  Played p;
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {10, 1000}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  p.Run(50);
  EXPECT_NEAR(p.o->mPlayer.GetProgress(), 0.5f, 0.001f);
  EXPECT_NEAR(p.X(), 500, 1);
  p.Run(50);
  EXPECT_TRUE(p.o->mPlayer.IsRunning());  // 100 x 0.01 in floats stays short of 1
  EXPECT_LT(p.X(), 1000);
  p.Run(1);
  EXPECT_FALSE(p.o->mPlayer.IsRunning());
  EXPECT_EQ(p.X(), 1000);  // the last key itself
  EXPECT_FLOAT_EQ(p.o->mPlayer.GetProgress(), 1.0f);
}

TEST(SceneObjectPlayerTest, AHoldKeyKeepsItsPoseUntilTheNextKey) {
  Played p;
  SceneAnimation* a = AddMoveAnimation(*p.o, 0.1f, {{0, 10}, {10, 90}});
  a->GetKeyAt(0)->mInterpolation = 0;
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  p.Run(100);
  EXPECT_EQ(p.X(), 10);
  p.Run(1);
  EXPECT_EQ(p.X(), 90);
}

TEST(SceneObjectPlayerTest, RunsThatCannotStartOrFinishReportFalse) {
  const struct {
    const char* what;
    float frameTime;
    std::vector<std::pair<uint32_t, float>> keys;
  } cases[] = {
      {"no keys", 0.1f, {}},
      {"one key", 0.1f, {{0, 0}}},
      {"first key at frame 1", 0.1f, {{1, 0}, {5, 1}}},
      {"frame time 0", 0.0f, {{0, 0}, {5, 1}}},  // would never end
      {"negative frame time", -0.1f, {{0, 0}, {5, 1}}},
  };
  for (const auto& c : cases) {
    Played p;
    p.o->AddAnimation("a");
    AddMoveAnimation(*p.o, c.frameTime, c.keys);
    EXPECT_FALSE(p.o->mPlayer.Play(false)) << c.what;
    EXPECT_FALSE(p.o->mPlayer.IsRunning()) << c.what;
    EXPECT_EQ(p.Events(), "") << c.what;
  }
  Played none;
  EXPECT_FALSE(none.o->mPlayer.Play(false));  // no animation at all

  // A frame time of 0 (an unparsable "ftl") makes seeking refuse too.
  for (float frameTime : {0.0f, -1.0f}) {
    Played p;
    AddMoveAnimation(*p.o, frameTime, {{0, 0}, {5, 1}});
    EXPECT_FALSE(p.o->mPlayer.Seek(0.3f, false)) << frameTime;
    EXPECT_FALSE(p.o->mPlayer.Seek(0.3f, true)) << frameTime;
    EXPECT_FALSE(p.o->mPlayer.IsRunning());
  }

  // Already running.
  Played p;
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {5, 1}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  EXPECT_FALSE(p.o->mPlayer.Play(false));
  EXPECT_FALSE(p.o->mPlayer.Seek(0.1f, false));
}

TEST(SceneObjectPlayerTest, SeekWrapsWhenLoopingAndStopsPastTheEnd) {
  Played p;
  AddMoveAnimation(*p.o, 0.2f, {{0, 0}, {10, 100}});
  ASSERT_TRUE(p.o->mPlayer.Seek(2.5f, true));
  EXPECT_FLOAT_EQ(p.o->mPlayer.GetTotalTime(), 0.5f);  // frame 2 and the same fraction
  EXPECT_NEAR(p.X(), 25, 0.01f);
  EXPECT_EQ(p.Events(), "S");  // not at a key: no rewound, no key reached
  p.o->mPlayer.Stop();
  p.Events();

  EXPECT_FALSE(p.o->mPlayer.Seek(5.0f, false));  // past the last key
  EXPECT_EQ(p.X(), 100);
  EXPECT_EQ(p.Events(), "");
  EXPECT_FALSE(p.o->mPlayer.Seek(-0.1f, false));

  ASSERT_TRUE(p.o->mPlayer.Seek(0.0f, false));
  EXPECT_EQ(p.Events(), "SRK");  // at the very start
  p.o->mPlayer.Stop();
  p.Events();

  // Onto a later key: key reached, but no rewound.
  Played q;
  AddMoveAnimation(*q.o, 0.25f, {{0, 0}, {10, 100}, {20, 300}});
  ASSERT_TRUE(q.o->mPlayer.Seek(2.5f, false));
  EXPECT_EQ(q.Events(), "SK");
  EXPECT_EQ(q.X(), 100);
  q.Run(260);
  EXPECT_EQ(q.X(), 300);
}

TEST(SceneObjectPlayerTest, ALoopingSeekWithoutAKeyAtFrameZeroEndsItsRun) {
  Played p;
  p.o->AddAnimation("a");
  AddMoveAnimation(*p.o, 0.1f, {{2, 0}, {4, 10}});
  ASSERT_TRUE(p.o->mPlayer.Seek(0.25f, true));
  p.Run(50);
  EXPECT_FALSE(p.o->mPlayer.IsRunning());
  EXPECT_EQ(p.Events(), "S.KX");
}

TEST(SceneObjectPlayerTest, PauseAndResumeAreCountedOncePerChange) {
  Played p;
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {10, 100}});
  p.o->mPlayer.Pause();  // not running: nothing
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  p.Events();
  p.o->mPlayer.Pause();
  p.o->mPlayer.Pause();
  p.Run(10);
  EXPECT_EQ(p.X(), 0);
  p.o->mPlayer.Resume();
  EXPECT_FALSE(p.o->mPlayer.IsPaused());
  p.o->mPlayer.Resume();
  EXPECT_EQ(p.Events(), "PU");  // one pause, one resume: the host's count comes back to 0
  p.o->mPlayer.Pause();
  p.o->mPlayer.Stop();
  EXPECT_EQ(p.Events(), "PUX");  // stopping a paused player resumes it first
}

TEST(SceneObjectPlayerTest, OvershootCarriesIntoTheNextSegment) {
  Played p;
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {1, 10}, {2, 30}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  p.o->Update(0.15f);
  EXPECT_NEAR(p.o->mPlayer.GetTotalTime(), 0.15f, 1e-6f);
  EXPECT_NEAR(p.X(), 20, 1e-3f);  // 0.05 into the second segment
  EXPECT_TRUE(p.o->mPlayer.IsRunning());

  // An overshoot longer than the next segment extrapolates past its key
  // until the next update ends that segment.
  Played q;
  AddMoveAnimation(*q.o, 0.004f, {{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  ASSERT_TRUE(q.o->mPlayer.Play(false));
  q.o->Update(0.01f);
  EXPECT_NEAR(q.X(), 25, 1e-3f);  // 0.006 into a 0.004 segment from 10 to 20
  q.o->Update(0.01f);
  q.o->Update(0.01f);
  EXPECT_FALSE(q.o->mPlayer.IsRunning());
  EXPECT_EQ(q.X(), 30);
}

TEST(SceneObjectPlayerTest, RewindJumpToEndAndProgress) {
  Played p;
  EXPECT_EQ(p.o->mPlayer.GetProgress(), 0.0f);
  AddMoveAnimation(*p.o, 0.1f, {{0, 5}, {10, 100}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  p.Run(30);
  p.Events();
  p.o->mPlayer.JumpToEnd();
  EXPECT_EQ(p.Events(), "X");
  EXPECT_EQ(p.X(), 100);
  EXPECT_FLOAT_EQ(p.o->mPlayer.GetProgress(), 1.0f);
  p.o->mPlayer.Rewind();
  EXPECT_EQ(p.Events(), "");  // already stopped
  EXPECT_EQ(p.X(), 5);
  EXPECT_EQ(p.o->mPlayer.GetProgress(), 0.0f);

  Played flat;
  AddMoveAnimation(*flat.o, 0.1f, {{0, 5}});
  EXPECT_EQ(flat.o->mPlayer.GetProgress(), 0.0f);  // no length
}

TEST(SceneObjectPlayerTest, SelectAnimationByName) {
  Played p;
  EXPECT_FALSE(p.o->SelectAnimation(""));
  SceneAnimation* idle = p.o->AddAnimation("idle");
  SceneAnimation* open = p.o->AddAnimation("open");
  EXPECT_EQ(p.o->GetCurrentAnimation(), idle);
  AddMoveAnimation(*p.o, 0.1f, {{0, 0}, {10, 1}});
  ASSERT_TRUE(p.o->mPlayer.Play(false));
  EXPECT_TRUE(p.o->SelectAnimation("open"));
  EXPECT_FALSE(p.o->mPlayer.IsRunning());  // stopped first
  EXPECT_EQ(p.o->GetCurrentAnimation(), open);
  EXPECT_FALSE(p.o->SelectAnimation("Open"));
  EXPECT_EQ(p.o->GetCurrentAnimation(), open);
  EXPECT_TRUE(p.o->SelectAnimation(""));
  EXPECT_EQ(p.o->GetCurrentAnimation(), idle);
}

// A root with a plain child, a slave child and a saved child (a button),
// each with a two-key animation; the plain child has a child of its own.
struct AnimatedTree {
  std::unique_ptr<SceneObject> root{MakeObject("root")};
  SceneObject* plain = root->AddChildLast(MakeObject("plain"));
  SceneObject* slave = root->AddChildLast(MakeObject("slave"));
  SceneObject* saved = root->AddChildLast(MakeObject("saved", 8));
  SceneObject* grandchild = plain->AddChildLast(MakeObject("grandchild"));
  AnimatedTree() {
    slave->mIsSlave = true;
    for (SceneObject* o : {root.get(), plain, slave, saved, grandchild}) AddMoveAnimation(*o, 0.1f, {{0, 0}, {10, 100}});
  }
  std::string Running() const {
    std::string s;
    for (SceneObject* o : {root.get(), plain, slave, saved, grandchild}) s += o->mPlayer.IsRunning() ? "1" : "0";
    return s;
  }
};

TEST(SceneAnimationWalkTest, PlayAndSeekPassSlavesByStopAndPauseReachAll) {
  AnimatedTree t;
  t.root->PlayAnimationTree(false);
  EXPECT_EQ(t.Running(), "10000");
  t.root->PlayAnimationTree(true);
  EXPECT_EQ(t.Running(), "11011");
  t.slave->mPlayer.Play(false);
  t.root->PauseAnimationTree(true);
  EXPECT_TRUE(t.slave->mPlayer.IsPaused());
  EXPECT_TRUE(t.grandchild->mPlayer.IsPaused());
  t.root->ResumeAnimationTree(true);
  EXPECT_FALSE(t.grandchild->mPlayer.IsPaused());
  t.root->StopAnimationTree(true);
  EXPECT_EQ(t.Running(), "00000");

  t.root->SeekAnimationTree(0.5f, true);
  EXPECT_EQ(t.Running(), "11011");
  t.root->StopAnimationTree(true);
  t.root->SeekAnimationFrameTree(3, true);
  EXPECT_EQ(t.Running(), "11011");
  EXPECT_FLOAT_EQ(t.grandchild->mPlayer.GetTotalTime(), 0.3f);
  t.root->StopAnimationTree(true);

  // No current animation: neither the object nor its children start.
  std::unique_ptr<SceneObject> bare(MakeObject("bare"));
  SceneObject* kid = bare->AddChildLast(MakeObject("kid"));
  AddMoveAnimation(*kid, 0.1f, {{0, 0}, {1, 1}});
  bare->PlayAnimationTree(true);
  EXPECT_FALSE(kid->mPlayer.IsRunning());
}

TEST(SceneAnimationWalkTest, PoseWalksLeaveEveryPlayerStoppedAtItsPose) {
  AnimatedTree t;
  t.root->SetAnimationProgressTree(0.25f);
  EXPECT_EQ(t.Running(), "00000");
  EXPECT_NEAR(t.root->mAnimatedTransform.mPosition.mX, 25, 0.01f);
  EXPECT_NEAR(t.grandchild->mAnimatedTransform.mPosition.mX, 25, 0.01f);
  EXPECT_EQ(t.slave->mAnimatedTransform.mPosition.mX, 0);

  // The unsaved walks pass saved objects (and their subtrees) and slaves by.
  t.root->ShowAnimationTimeTreeUnsaved(0.5f);
  EXPECT_EQ(t.Running(), "00000");
  EXPECT_NEAR(t.plain->mAnimatedTransform.mPosition.mX, 50, 0.01f);
  EXPECT_NEAR(t.saved->mAnimatedTransform.mPosition.mX, 25, 0.01f);
  t.root->SeekAnimationTreeUnsaved(0.7f);
  EXPECT_EQ(t.Running(), "11001");

  t.root->FinishAnimationTree(true);
  EXPECT_EQ(t.Running(), "00000");
  EXPECT_EQ(t.saved->mAnimatedTransform.mPosition.mX, 100);
  EXPECT_FLOAT_EQ(t.grandchild->GetWorldOrigin().mX, 300);  // matrices settled at once
  t.root->RewindAnimationTree(true);
  EXPECT_EQ(t.slave->mAnimatedTransform.mPosition.mX, 0);
  EXPECT_FLOAT_EQ(t.grandchild->GetWorldOrigin().mX, 0);
}

}  // namespace
}  // namespace Orvo
