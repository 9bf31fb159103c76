// The hint bar: 3001 updates to full on normal difficulty and 12001 on hard,
// a paused charge that stands still, the 150 ms emptying after a hint, and
// the saved state put back (a ready bar silently, a spent one finishing its
// fade).
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/hints/HintBar.h"
#include "scene/model/SceneObject.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/controls/SceneProgress.h"

namespace Orvo {
namespace hint_bar_test {

// Drives a HintBar against a small scene tree built by hand and checks its state, its charge and
// which objects it shows. The fixture hangs five objects under one root, and the tests first bind
// the bar to that root with a recharge time, then advance it through Tick, 10 ms an update. The
// states run from charging through just ready and ready to spent, and back to charging. A state
// ends one update after its time is reached, hence the extra update in the expected counts.
class HintBarTest : public ::testing::Test {
 protected:
  HintBarTest() {
    bar = Add<SceneProgress>("barHint");
    button = Add<SceneObject>("btnHint");
    light0 = Add<SceneObject>("emtHintLight0");
    light1 = Add<SceneObject>("emtHintLight1");
    ready = Add<SceneObject>("hint_ready");
  }
  template <typename T>
  T* Add(const char* id) {
    auto* object = new T(nullptr, true);
    // Bind is handed only the root, so these ids are what ties the objects to the bar.
    object->mId = id;
    root.AddChildLast(object);
    return object;
  }
  static bool Shown(const SceneObject* object) { return object->mBaseTransform.mVisible; }
  // Returns the number of the update that left kCharging, counted from 1, or -1 if the limit runs
  // out first. The default limit lies above the longest charge tested, 12001.
  int UpdatesUntilReady(bool paused = false, int limit = 20000) {
    for (int updates = 1; updates <= limit; ++updates) {
      hints.Tick(paused);
      if (hints.GetState() != HintBar::kCharging) return updates;
    }
    return -1;
  }

  SceneObject root{nullptr, true};
  SceneProgress* bar;
  SceneObject* button;
  SceneObject* light0;
  SceneObject* light1;
  SceneObject* ready;
  // Declared after root, so it is destroyed first, while the bound tree still exists.
  HintBar hints;
};

TEST_F(HintBarTest, ChargesToFullInTheRechargeTime) {
  struct Case {
    int32_t rechargeMs;
    int updates;
  };
  for (const Case c : {Case{30000, 3001}, Case{120000, 12001}}) {
    hints.Bind(&root, c.rechargeMs);
    hints.Reset();
    EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Shown(light0));
    EXPECT_EQ(UpdatesUntilReady(), c.updates) << c.rechargeMs;
    EXPECT_EQ(hints.GetState(), HintBar::kJustReady);
    EXPECT_TRUE(Shown(button));
    EXPECT_TRUE(Shown(ready));
    EXPECT_TRUE(Shown(light0));
    EXPECT_TRUE(Shown(light1));
    EXPECT_EQ(bar->mValue, 1.0f);
    // Just ready lasts a single update.
    hints.Tick(false);
    EXPECT_EQ(hints.GetState(), HintBar::kReady);
  }
  // Half way the bar shows half.
  hints.Reset();
  // The bar is still bound to 120000 ms from the last case: 6000 x 10 = 60000, one half.
  for (int i = 0; i < 6000; ++i) hints.Tick(false);
  EXPECT_FLOAT_EQ(bar->mValue, 0.5f);
}

TEST_F(HintBarTest, APausedChargeStandsStillUntilEnabled) {
  hints.Bind(&root, 30000);
  hints.Reset();
  // Unpaused, 3001 updates would do, so 5000 without a change show the standstill.
  EXPECT_EQ(UpdatesUntilReady(true, 5000), -1);
  EXPECT_EQ(hints.GetCharge(), 0);
  hints.ChargeNearlyFull();
  EXPECT_EQ(UpdatesUntilReady(false), 1);
}

TEST_F(HintBarTest, ASpentHintEmptiesTheBarIn150Ms) {
  hints.Bind(&root, 30000);
  hints.MakeReady(false);
  hints.Tick(false);
  hints.Spend();
  EXPECT_FALSE(Shown(light0));
  int updates = 0;
  // The cap of 100 ends the loop even if the state never changes.
  while (hints.GetState() == HintBar::kSpent && updates < 100) {
    hints.Tick(false);
    ++updates;
  }
  EXPECT_EQ(updates, 16);
  EXPECT_EQ(hints.GetState(), HintBar::kCharging);
  EXPECT_EQ(hints.GetCharge(), 0);
  EXPECT_FALSE(Shown(button));
}

TEST_F(HintBarTest, TheSavedStateComesBack) {
  hints.Bind(&root, 30000);
  struct Case {
    uint8_t state;
    int32_t charge;
    int32_t loadedState;
    int32_t loadedCharge;
  };
  const Case cases[] = {
      {1, 500, HintBar::kReady, 0},  // silently ready: no lights
      {0, 7, HintBar::kReady, 0},
      {2, 1200, HintBar::kCharging, 1200},
      {3, 100, HintBar::kSpent, 100},
      {2, -50, HintBar::kCharging, 0},  // a damaged charge is brought into range
      {9, 100, HintBar::kCharging, 0},  // unknown: unchanged
  };
  for (const Case& c : cases) {
    // The unknown state 9 expects what Reset leaves; without it the spent state of the case before
    // would remain.
    hints.Reset();
    ByteBuffer saved;
    saved.InitForWriting(0, true);
    saved.WriteByte(c.state);
    saved.WriteInt32(c.charge);
    ByteBuffer reader;
    reader.InitForReading(saved.GetData(), saved.GetPosition(), false);
    ASSERT_TRUE(hints.Load(reader));
    EXPECT_EQ(hints.GetState(), c.loadedState) << int(c.state);
    EXPECT_EQ(hints.GetCharge(), c.loadedCharge) << int(c.state);
    if (c.loadedState == HintBar::kReady) {
      EXPECT_FALSE(Shown(light0));
      EXPECT_TRUE(Shown(button));
    }
  }
  // A spent bar at 100 ms finishes its fade after 6 more updates.
  hints.Restore(HintBar::kSpent, 100);
  // 100 + 5 x 10 = 150 is still spent; the sixth update leaves.
  for (int i = 0; i < 5; ++i) hints.Tick(false);
  EXPECT_EQ(hints.GetState(), HintBar::kSpent);
  hints.Tick(false);
  EXPECT_EQ(hints.GetState(), HintBar::kCharging);

  ByteBuffer saved;
  saved.InitForWriting(0, true);
  hints.Save(saved);
  // One state byte and four charge bytes; a reader of 4 cuts the charge short.
  EXPECT_EQ(saved.GetPosition(), 5);
  ByteBuffer cut;
  cut.InitForReading(saved.GetData(), 4, false);
  EXPECT_FALSE(hints.Load(cut));
}

}  // namespace hint_bar_test
}  // namespace Orvo
