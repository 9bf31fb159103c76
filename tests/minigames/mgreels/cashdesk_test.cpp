// The cash desk: roll times of entering and clearing each digit, keys
// refused while a drum rolls, the seventh key, a wrong entry held 100 ticks
// with the reset key lit and then rolled out, the reset key clearing at
// once, the right entry winning and rolling in again drum by drum (also
// after a skip, which answers while drums roll; left before the roll-in
// ends, the combination comes back on still drums), and an entry left or
// saved in the middle coming back on still drums, a full wrong one still
// rolled out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/reels/CashDeskMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class CashDeskTest : public ::testing::Test {
 protected:
  void EnterDesk() {
    const mgtest::MiniGameFixture fixture = mgtest::CashDeskFixture();
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void Bind() {
    desk = dynamic_cast<CashDeskMiniGame*>(host.Game());
    ASSERT_NE(desk, nullptr);
  }
  void Key(char digit) { host.PressButton(std::string("button") + digit); }
  // Keys the digits, each drum left to stop.
  void Enter(const std::string& digits) {
    for (char d : digits) {
      Key(d);
      host.Tick(desk->GetRollTicks(desk->GetCount() - 1));
    }
  }
  // The digits on the drums, '.' for an empty one.
  std::string Drums() {
    std::string drums;
    for (int i = 0; i < 6; ++i) drums += desk->DrumDigit(i) < 0 ? '.' : static_cast<char>('0' + desk->DrumDigit(i));
    return drums;
  }
  std::string Rolling() {
    std::string rolling;
    for (int i = 0; i < 6; ++i) rolling += host.Find("move" + std::to_string(i + 1))->IsEffectivelyVisible() ? 'r' : '.';
    return rolling;
  }
  // After a win: the pictures the drums' clones "digit000".."digit555" show,
  // by the last character of their texture, '.' for a missing one.
  std::string Solution() {
    std::string shown;
    for (int i = 0; i < 6; ++i) {
      const auto* clone = dynamic_cast<SceneSprite*>(host.Find("digit" + std::string(3, static_cast<char>('0' + i))));
      shown += clone != nullptr && clone->IsEffectivelyVisible() ? clone->mTextureName.back() : '.';
    }
    return shown;
  }
  int ResetKeyState() { return dynamic_cast<SceneButton*>(host.Find("button_reset"))->mState; }

  mgtest::MiniGameHost host;
  CashDeskMiniGame* desk = nullptr;
};

TEST_F(CashDeskTest, EachDigitRollsInAndOutByItsPositions) {
  const struct {
    char digit;
    int in;
    int out;
  } cases[] = {{'9', 20, 2}, {'0', 2, 20}, {'4', 10, 12}, {'1', 4, 18}};
  EnterDesk();
  for (const auto& c : cases) {
    Key(c.digit);
    EXPECT_EQ(desk->GetRollTicks(0), c.in) << c.digit;
    EXPECT_EQ(Rolling(), "r.....");
    // The digit shows when the drum stops, not before.
    host.Tick(c.in - 1);
    EXPECT_FALSE(host.Find(std::string("digit00") + c.digit)->IsEffectivelyVisible());
    host.Tick();
    EXPECT_TRUE(host.Find(std::string("digit00") + c.digit)->IsEffectivelyVisible());
    EXPECT_EQ(Rolling(), "......");
    host.PressButton("button_reset");
    EXPECT_EQ(desk->GetRollTicks(0), c.out) << c.digit;
    EXPECT_EQ(desk->GetCount(), 0);
    EXPECT_EQ(host.Find(std::string("digit00") + c.digit), nullptr);
    host.Tick(c.out);
    EXPECT_EQ(Rolling(), "......");
  }
  EXPECT_EQ(host.CountSound("once LOC_5_CASH_DESK_SNAP"), 4);
  EXPECT_EQ(host.CountSound("once LOC_5_CASH_DESK_LONG_SNAP"), 4);
}

TEST_F(CashDeskTest, KeysWhileADrumRollsDoNothing) {
  EnterDesk();
  Key('5');
  host.Tick(11);
  host.ClearSounds();
  Key('3');
  host.PressButton("button_reset");
  EXPECT_TRUE(host.Sounds().empty());
  EXPECT_EQ(desk->GetCount(), 1);
  EXPECT_EQ(Drums(), "5.....");
  host.Tick();
  Key('3');
  EXPECT_EQ(desk->GetCount(), 2);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_5_CASH_DESK_SNAP"});
}

TEST_F(CashDeskTest, SeventhKeyIsIgnored) {
  EnterDesk();
  Enter("123456");
  host.ClearSounds();
  Key('7');
  EXPECT_EQ(desk->GetCount(), 6);
  EXPECT_EQ(Drums(), "123456");
  EXPECT_TRUE(host.Sounds().empty());
}

TEST_F(CashDeskTest, WrongEntryStaysAHundredTicksThenRollsOut) {
  EnterDesk();
  Enter("947260");
  ASSERT_EQ(desk->GetResetDelay(), 0);
  host.Tick();
  EXPECT_EQ(desk->GetResetDelay(), 100);
  EXPECT_EQ(ResetKeyState(), SceneButton::kNormal);
  host.Tick(99);
  EXPECT_EQ(Drums(), "947260");
  EXPECT_EQ(ResetKeyState(), SceneButton::kHover);
  // Keys wait for the clearing.
  Key('1');
  EXPECT_EQ(desk->GetCount(), 6);
  host.Tick();
  EXPECT_EQ(Drums(), "......");
  EXPECT_EQ(Rolling(), "rrrrrr");
  EXPECT_EQ(ResetKeyState(), SceneButton::kPressed);
  // The 0 rolls out longest: 20 ticks, then the key is normal again.
  host.Tick(20);
  EXPECT_EQ(Rolling(), "......");
  EXPECT_EQ(ResetKeyState(), SceneButton::kPressed);
  host.Tick();
  EXPECT_EQ(ResetKeyState(), SceneButton::kNormal);
  EXPECT_EQ(desk->GetResetDelay(), 0);
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(CashDeskTest, ResetKeyClearsAPartialEntryAtOnce) {
  EnterDesk();
  Enter("94");
  host.PressButton("button_reset");
  EXPECT_EQ(desk->GetCount(), 0);
  EXPECT_EQ(desk->GetRollTicks(0), 2);
  EXPECT_EQ(desk->GetRollTicks(1), 12);
  EXPECT_EQ(desk->GetResetDelay(), 0);
  host.Tick(13);
  EXPECT_EQ(ResetKeyState(), SceneButton::kNormal);
  Enter("3");
  EXPECT_EQ(Drums(), "3.....");
}

TEST_F(CashDeskTest, RightEntryWinsAndRollsInAgainDrumByDrum) {
  EnterDesk();
  Enter("947261");
  host.Tick();
  ASSERT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(desk->GetResetDelay(), 0);
  // The drums fill one by one, each once the one before has stopped.
  std::vector<std::string> seen;
  for (int tick = 0; tick < 120 && desk->GetCount() < 6; ++tick) {
    const int before = desk->GetCount();
    if (tick > 0) host.Tick();
    if (desk->GetCount() != before) seen.push_back(std::to_string(tick) + ":" + std::to_string(desk->GetCount()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"20:2", "30:3", "46:4", "52:5", "66:6"}));
  EXPECT_EQ(Solution(), "94726.");
  host.Tick(3);
  EXPECT_EQ(Solution(), "947261");
  EXPECT_EQ(Rolling(), "......");
}

TEST_F(CashDeskTest, SkipRollsTheCombinationIn) {
  EnterDesk();
  Enter("55");
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  EXPECT_EQ(Solution(), "947261");
  // Won: keys do nothing more.
  host.PressButton("button_reset");
  EXPECT_EQ(Solution(), "947261");
}

// The skip answers at any moment, also while a drum rolls and while a
// wrong entry waits to be cleared; left before the roll-in ends, the game
// comes back with the combination on still drums, and stays so.
TEST_F(CashDeskTest, SkipAnswersWhileDrumsRollAndALeftWinShowsTheCombination) {
  const struct {
    const char* name;
    std::string keys;  // keyed, each drum left to stop
    int ticks;         // after one more key "9"
  } cases[] = {{"a drum rolling", "12", 5}, {"a wrong entry waiting", "12345", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture fixture = mgtest::CashDeskFixture();
    fresh.Install(fixture);
    ASSERT_TRUE(fresh.Enter(fixture.name));
    fresh.Tick();
    for (char d : c.keys) {
      fresh.PressButton(std::string("button") + d);
      fresh.Tick(20);
    }
    fresh.PressButton("button9");
    fresh.Tick(c.ticks);
    fresh.PressButton("btn_skip");
    ASSERT_EQ(fresh.Status(), kMiniGameWon);
    fresh.Tick(3);
    ASSERT_TRUE(fresh.ReEnter());
    EXPECT_EQ(fresh.Status(), kMiniGameWon);
    auto* back = dynamic_cast<CashDeskMiniGame*>(fresh.Game());
    ASSERT_NE(back, nullptr);
    auto drums = [&] {
      std::string shown;
      for (int i = 0; i < 6; ++i) {
        const SceneObject* clone = fresh.Find("digit" + std::string(3, static_cast<char>('0' + i)));
        shown += clone != nullptr && clone->IsEffectivelyVisible() ? static_cast<char>('0' + back->DrumDigit(i)) : '.';
        EXPECT_FALSE(fresh.Find("move" + std::to_string(i + 1))->IsEffectivelyVisible()) << i;
      }
      return shown;
    };
    // Named by their drums, the solution's clones give the drum's number.
    EXPECT_EQ(drums(), "012345");
    // No wrong entry's clearing follows.
    fresh.Tick(200);
    EXPECT_EQ(drums(), "012345");
    EXPECT_EQ(back->GetResetDelay(), 0);
  }
}

TEST_F(CashDeskTest, KeysWorkWhileIdle) {
  const mgtest::MiniGameFixture fixture = mgtest::CashDeskFixture();
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  Bind();
  ASSERT_EQ(host.Status(), kMiniGameIdle);
  Key('9');
  EXPECT_EQ(desk->GetCount(), 1);
}

// The digits keyed come back on still drums, the one still rolling too,
// after a leave and after a save read back; the next key fills the next
// drum and the entry wins.
TEST_F(CashDeskTest, AnEntryLeftInTheMiddleComesBackOnStillDrums) {
  EnterDesk();
  Enter("947");
  Key('2');
  ASSERT_EQ(Rolling(), "...r..");
  for (bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "left" : "saved and read back");
    ASSERT_TRUE(leave ? host.ReEnter() : host.SaveAndReload());
    Bind();
    EXPECT_EQ(host.Status(), kMiniGameActive);
    EXPECT_EQ(desk->GetCount(), 4);
    EXPECT_EQ(Drums(), "9472..");
    EXPECT_EQ(Rolling(), "......");
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(host.Find(std::string("digit") + static_cast<char>('0' + i) + static_cast<char>('0' + i) + "9472"[i])
                      ->IsEffectivelyVisible())
          << i;
  }
  host.Tick();
  Enter("61");
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameWon; }, 10));
}

// A full wrong entry left before it was cleared comes back, waits its 100
// ticks with the reset key lit, and rolls out.
TEST_F(CashDeskTest, AWrongEntryLeftBeforeItsClearingIsStillClearedAfter) {
  EnterDesk();
  Enter("123456");
  host.Tick(30);
  ASSERT_NE(desk->GetResetDelay(), 0);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(Drums(), "123456");
  host.Tick();
  EXPECT_EQ(desk->GetResetDelay(), CashDeskMiniGame::kResetDelay);
  ASSERT_TRUE(host.RunUntil([&] { return desk->GetCount() == 0; }, 200));
  host.Tick(30);
  EXPECT_EQ(Drums(), "......");
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(CashDeskTest, SolverWinsOverAWrongEntry) {
  EnterDesk();
  Enter("1111");
  std::string why;
  ASSERT_TRUE(mgtest::SolveCashDesk(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
}

}  // namespace
}  // namespace Orvo
