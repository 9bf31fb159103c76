// The ring puzzle: the deal from the game seed, the sun turning only the
// hole's ring by one slot, the side buttons moving the hole along a lined-up
// line and nowhere else, the win at pi within 0.3 rad and the restart;
// played to a win, skipped, and dealt anew after a reload.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "minigames/common/Placement.h"
#include "minigames/turning/CirclePuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/DebugConsole.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::circle_puzzle_test {
namespace {

constexpr float kRingsPi = std::numbers::pi_v<float>;

class CirclePuzzleTest : public ::testing::Test {
 protected:
  // slots: "_iNSymbols" of rings 0..3.
  void Enter(uint32_t seed = 777, const int (&slots)[4] = {8, 8, 8, 8}, const std::string& extraGameAttributes = {}) {
    mgtest::MiniGameFixture fixture = mgtest::CirclePuzzleFixture();
    if (!extraGameAttributes.empty()) {
      const std::string tag = "game_type=\"game_circle_puzzle\"";
      fixture.sceneXml.insert(fixture.sceneXml.find(tag) + tag.size(), " " + extraGameAttributes);
    }
    for (int j = 0; j < 4; ++j) {
      const std::string from = "id=\"circle" + std::to_string(j) + "\" _iNSymbols=\"8\"";
      fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(),
                               "id=\"circle" + std::to_string(j) + "\" _iNSymbols=\"" + std::to_string(slots[j]) + "\"");
    }
    mHost.reset();
    mHost = std::make_unique<mgtest::MiniGameHost>();
    H().SetSeeds({seed, 1, 1});
    H().Install(fixture);
    ASSERT_TRUE(H().Enter(fixture.name));
    Bind();
  }
  void Bind() {
    rings = dynamic_cast<CirclePuzzleMiniGame*>(H().Game());
    ASSERT_NE(rings, nullptr);
  }
  void Activate() {
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameActive);
  }
  mgtest::MiniGameHost& H() { return *mHost; }
  int Hole() {
    for (int i = 0; i < rings->GetSymbolCount(); ++i)
      if (!rings->GetSymbol(i)->IsEffectivelyVisible()) return i;
    return -1;
  }
  // Presses a button with the mouse and waits for the motion to end.
  void Press(const std::string& button) {
    ASSERT_TRUE(H().ClickObject(button)) << button;
    H().Tick();
    ASSERT_TRUE(H().RunUntil([&] { return !rings->IsMoving(); }, 400));
  }
  static double Off(float a, float b) { return std::fabs(std::remainder(static_cast<double>(a) - b, 2 * std::numbers::pi)); }

  std::unique_ptr<mgtest::MiniGameHost> mHost;
  CirclePuzzleMiniGame* rings = nullptr;
};

TEST_F(CirclePuzzleTest, TheDealPutsTheHoleAtPiAndEveryMainSymbolOnItsMiddleSlot) {
  Enter();
  ASSERT_EQ(rings->GetSymbolCount(), 32);
  // Ring 0 as dealt every time: the hole (slot 0) at pi, the main symbol at 0.
  EXPECT_EQ(Hole(), 0);
  EXPECT_NEAR(Off(rings->GetSymbolAngle(0), kRingsPi), 0.0, 1e-5);
  EXPECT_EQ(rings->GetSymbol(4)->mId, "main__symbol4");
  EXPECT_NEAR(Off(rings->GetSymbolAngle(4), 0.0f), 0.0, 1e-5);
  // The same seed deals the same rings: offsets by raw draws, templates by
  // RandomBelow(23), in dealing order.
  uint32_t seed = 777;
  for (int j = 0; j < 4; ++j) {
    const int start = j == 0 ? 4 : RandomNext15(seed);
    for (int k = 0; k < 8; ++k) {
      const int index = j * 8 + k;
      const SceneObject* symbol = rings->GetSymbol(index);
      if (k == 4) {
        EXPECT_EQ(symbol->mId, "main__symbol" + std::to_string(j * 100 + k));
      } else {
        RandomBelow(seed, 23);
        EXPECT_EQ(symbol->mId, "__symbol" + std::to_string(j * 100 + k));
      }
      EXPECT_EQ(symbol->mParent, H().Find("circle" + std::to_string(j)));
      EXPECT_NEAR(Off(rings->GetSymbolAngle(index), (k + start % 8) * 2 * kRingsPi / 8), 0.0, 1e-4) << index;
    }
  }
}

TEST_F(CirclePuzzleTest, TheSunTurnsOnlyTheHolesRingBySlotAtTwoHundredthsATick) {
  Enter();
  Activate();
  float before[32];
  for (int i = 0; i < 32; ++i) before[i] = rings->GetSymbolAngle(i);
  const ScenePoint sun = H().Find("buttonSun")->mCombinedTransform.mPosition;
  SceneObject* left = H().Find("buttonLeft");
  const ScenePoint leftBefore = left->mCombinedTransform.mPosition;
  const float orbit = std::hypot(leftBefore.mX - sun.mX, leftBefore.mY - sun.mY);
  ASSERT_TRUE(H().ClickObject("buttonSun"));
  EXPECT_EQ(H().CountSound("once LOC_12_MANY_BALL"), 1);
  H().Tick();
  EXPECT_NEAR(Off(rings->GetSymbolAngle(3), before[3] + 0.02f), 0.0, 1e-5);
  EXPECT_NEAR(Off(rings->GetSymbolAngle(8), before[8]), 0.0, 1e-6);
  // A click while the ring turns is ignored, sound and all.
  for (const char* button : {"buttonSun", "buttonRight", "Vkl1game_restart"}) ASSERT_TRUE(H().ClickObject(button));
  EXPECT_EQ(H().CountSound("once LOC_12_MANY_BALL"), 1);
  EXPECT_EQ(H().CountSound("once LOC_12_BALL"), 0);
  // pi / 4 in steps of 0.02: 39 ticks, the last taking the rest.
  int ticks = 1;
  while (rings->IsMoving() && ticks < 100) {
    H().Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 40);  // the tick after the last step sees nothing move
  for (int i = 0; i < 32; ++i) {
    const float expected = i < 8 ? before[i] + kRingsPi / 4 : before[i];
    EXPECT_NEAR(Off(rings->GetSymbolAngle(i), expected), 0.0, 1e-5) << i;
    const ScenePoint at = rings->GetSymbol(i)->mCombinedTransform.mPosition;
    EXPECT_NEAR(Off(static_cast<float>(std::atan2(at.mY, at.mX)), expected), 0.0, 1e-4) << i;
  }
  // The side buttons went an eighth of a turn round the sun on their orbit,
  // turned so that they keep facing it.
  for (const char* button : {"buttonLeft", "buttonRight"}) {
    const SceneObject* b = H().Find(button);
    const ScenePoint now = b->mCombinedTransform.mPosition;
    const double angle = std::atan2(now.mY - sun.mY, now.mX - sun.mX);
    EXPECT_NEAR(std::remainder(angle - 5 * std::numbers::pi / 4, 2 * std::numbers::pi), 0.0, 1e-4) << button;
    EXPECT_NEAR(std::remainder(b->mCombinedTransform.mAngle + std::numbers::pi / 4, 2 * std::numbers::pi), 0.0, 1e-4)
        << button;
  }
  const ScenePoint leftNow = left->mCombinedTransform.mPosition;
  // The orbit's radius is the engine's distance, a little off the exact one.
  EXPECT_NEAR(std::hypot(leftNow.mX - sun.mX, leftNow.mY - sun.mY), orbit, 0.5f);
  // Now the next click counts.
  ASSERT_TRUE(H().ClickObject("buttonSun"));
  EXPECT_EQ(H().CountSound("once LOC_12_MANY_BALL"), 2);
}

TEST_F(CirclePuzzleTest, NoButtonDoesAnythingBeforeTheGameIsActive) {
  Enter(777, {8, 8, 8, 8}, "_sActivateVar=\"rings_on\" _iActivateValue=\"1\"");
  H().Tick(2);
  ASSERT_EQ(H().Status(), kMiniGameIdle);
  const uint32_t seed = gGameRandomSeed;
  for (const char* button : {"buttonSun", "buttonRight", "Vkl1game_restart"}) ASSERT_TRUE(H().ClickObject(button));
  H().Tick(5);
  EXPECT_FALSE(rings->IsMoving());
  EXPECT_TRUE(H().Sounds().empty());
  EXPECT_EQ(gGameRandomSeed, seed);
  EXPECT_EQ(rings->GetRingOf(Hole()), 0);
}

TEST_F(CirclePuzzleTest, SideButtonsMoveTheHoleAlongItsLineAndStopAtTheEdges) {
  Enter();
  Activate();
  // The hole in ring 0: inwards moves nothing.
  Press("buttonLeft");
  EXPECT_EQ(rings->GetRingOf(Hole()), 0);
  EXPECT_EQ(H().CountSound("once LOC_12_BALL"), 1);
  // Outwards: the hole jumps at once onto ring 1's symbol on its line, and
  // that symbol slides into ring 0 at 3 px a tick, the last step the rest.
  const int hole = Hole();
  const ScenePoint holeWas = rings->GetSymbol(hole)->mCombinedTransform.mPosition;
  int next = -1;
  for (int i = 8; i < 16; ++i)
    if (Off(rings->GetSymbolAngle(i), kRingsPi) < 1e-4) next = i;
  ASSERT_GE(next, 0);
  const ScenePoint nextWas = rings->GetSymbol(next)->mCombinedTransform.mPosition;
  ASSERT_TRUE(H().ClickObject("buttonRight"));
  EXPECT_EQ(rings->GetRingOf(hole), 1);
  EXPECT_EQ(rings->GetRingOf(next), 0);
  EXPECT_NEAR(rings->GetSymbol(hole)->mCombinedTransform.mPosition.mX, nextWas.mX, 1e-3f);
  H().Tick();
  EXPECT_NEAR(rings->GetSymbol(next)->mCombinedTransform.mPosition.mX, nextWas.mX + 3, 1e-3f);
  // 50 px: sixteen steps of 3 and the last 2.
  H().Tick(16);
  EXPECT_TRUE(rings->IsMoving());
  EXPECT_NEAR(rings->GetSymbol(next)->mCombinedTransform.mPosition.mX, holeWas.mX, 1e-3f);
  EXPECT_NEAR(rings->GetSymbol(next)->mCombinedTransform.mPosition.mY, holeWas.mY, 1e-3f);
  H().Tick();
  EXPECT_FALSE(rings->IsMoving());
  // On to ring 3: ring 3's symbol on the line comes down step by step.
  for (int ring = 2; ring <= 3; ++ring) {
    Press("buttonRight");
    EXPECT_EQ(rings->GetRingOf(Hole()), ring);
  }
  const ScenePoint holeAt = rings->GetSymbol(Hole())->mCombinedTransform.mPosition;
  EXPECT_NEAR(std::hypot(holeAt.mX, holeAt.mY), 210.0f, 0.5f);
  int inRing[4] = {};
  for (int i = 0; i < 32; ++i) ++inRing[rings->GetRingOf(i)];
  for (int n : inRing) EXPECT_EQ(n, 8);
  // At ring 3 outwards moves nothing, inwards does.
  Press("buttonRight");
  EXPECT_EQ(rings->GetRingOf(Hole()), 3);
  Press("buttonLeft");
  EXPECT_EQ(rings->GetRingOf(Hole()), 2);
  // The sun now turns ring 2, the hole's, and nothing else.
  const float ring0Main = rings->GetSymbolAngle(4);
  Press("buttonSun");
  EXPECT_NEAR(Off(rings->GetSymbolAngle(Hole()), kRingsPi + kRingsPi / 4), 0.0, 1e-4);
  EXPECT_EQ(rings->GetSymbolAngle(4), ring0Main);
}

TEST_F(CirclePuzzleTest, SideButtonsOffTheLineOnlyKnock) {
  const struct {
    int ring1Slots;
    bool bug;  // more than one symbol of a ring on the line
  } cases[] = {
      {5, false},   // slots 72 degrees apart: none within 0.1 of pi
      {35, true},   // pi halfway between two slots 0.18 apart: both on it
  };
  for (const auto& c : cases) {
    DebugConsole console;
    gDebugConsole = &console;
    Enter(777, {8, c.ring1Slots, 8, 8});
    Activate();
    const int count = rings->GetSymbolCount();
    std::vector<float> before;
    for (int i = 0; i < count; ++i) before.push_back(rings->GetSymbolAngle(i));
    for (const char* button : {"buttonRight", "buttonLeft"}) {
      ASSERT_TRUE(H().ClickObject(button));
      H().Tick(3);
      EXPECT_FALSE(rings->IsMoving());
    }
    EXPECT_EQ(H().CountSound("once LOC_12_BALL"), 2);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(rings->GetRingOf(i), i < 8 ? 0 : i < 8 + c.ring1Slots ? 1 : i < 16 + c.ring1Slots ? 2 : 3);
      EXPECT_EQ(rings->GetSymbolAngle(i), before[i]);
      EXPECT_EQ(rings->GetSymbol(i)->IsEffectivelyVisible(), i != 0);
    }
    int bugLines = 0;
    for (const DebugConsoleLine& line : console.GetLines()) bugLines += line.text == L"BUUUUUUG with iObj" ? 1 : 0;
    EXPECT_EQ(bugLines, c.bug ? 2 : 0) << c.ring1Slots;  // once for each click
    gDebugConsole = nullptr;
  }
}

// A seed whose deal puts the main symbols of rings 1 and 2 on pi and ring
// 3's main symbol `slots` slots past it (rings of 2, 2, 2 and n3 slots).
uint32_t SeedForOffsets(int ring3Slots, int slots) {
  for (uint32_t candidate = 1;; ++candidate) {
    uint32_t seed = candidate;
    RandomBelow(seed, 23);
    const int c1 = RandomNext15(seed);
    RandomBelow(seed, 23);
    const int c2 = RandomNext15(seed);
    RandomBelow(seed, 23);
    const int c3 = RandomNext15(seed);
    if (c1 % 2 == 0 && c2 % 2 == 0 && c3 % ring3Slots == (slots + ring3Slots) % ring3Slots) return candidate;
  }
}

TEST_F(CirclePuzzleTest, AMainSymbolWithinPointThreeOfPiIsPlaced) {
  // One slot of 22 is 0.286 rad, of 20 is 0.314; rings 0..2 of two slots.
  const struct {
    int slots;
    int past;  // ring 3's main symbol this many slots past pi
    bool won;
  } cases[] = {{22, 1, true}, {22, -1, true}, {20, 1, false}, {20, -1, false}, {20, 0, true}};
  for (const auto& c : cases) {
    Enter(SeedForOffsets(c.slots, c.past), {2, 2, 2, c.slots});
    Activate();
    // Half a turn of ring 0 brings its main symbol from 0 to pi.
    Press("buttonSun");
    H().Tick(2);
    EXPECT_EQ(H().Status() == kMiniGameWon, c.won) << c.slots << " " << c.past;
  }
}

TEST_F(CirclePuzzleTest, RestartBringsEverySymbolBackToItsRingWithNewOffsets) {
  Enter();
  Activate();
  const size_t children = H().Find("circle2")->ChildCount();
  Press("buttonRight");
  Press("buttonRight");
  Press("buttonSun");
  const uint32_t seed = gGameRandomSeed;
  ASSERT_TRUE(H().ClickObject("Vkl1game_restart"));
  uint32_t expected = seed;
  int offsets[4] = {4, 0, 0, 0};
  for (int j = 1; j < 4; ++j) offsets[j] = RandomNext15(expected);
  EXPECT_EQ(gGameRandomSeed, expected) << "three raw draws, no template draws";
  EXPECT_EQ(H().Find("circle2")->ChildCount(), children) << "no new clones";
  EXPECT_EQ(Hole(), 0);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(rings->GetRingOf(i), i / 8);
    EXPECT_NEAR(Off(rings->GetSymbolAngle(i), (i % 8 + offsets[i / 8] % 8) * 2 * kRingsPi / 8), 0.0, 1e-4) << i;
    const ScenePoint at = rings->GetSymbol(i)->mCombinedTransform.mPosition;
    EXPECT_NEAR(std::hypot(at.mX, at.mY), 60.0f + 50.0f * (i / 8), 0.01f) << i;
  }
  const ScenePoint sun = H().Find("buttonSun")->mCombinedTransform.mPosition;
  const ScenePoint left = H().Find("buttonLeft")->mCombinedTransform.mPosition;
  EXPECT_NEAR(left.mY, sun.mY, 0.01f);
  EXPECT_LT(left.mX, sun.mX);
}

TEST_F(CirclePuzzleTest, RingsPastSixtySymbolsOrWithoutSlotsAreCutShort) {
  const struct {
    int slots[4];
    int dealt;
  } cases[] = {
      {{30, 20, 20, 8}, 60},  // ring 2 cut to 10, ring 3 dealt nothing
      {{8, -3, 8, 8}, 24},    // no slots below nothing
      {{0, 8, 8, 8}, 24},     // no ring 0 slot: no hole
  };
  for (const auto& c : cases) {
    Enter(777, c.slots);
    Activate();
    EXPECT_EQ(rings->GetSymbolCount(), c.dealt);
    for (const char* button : {"buttonSun", "buttonRight", "buttonLeft", "Vkl1game_restart", "buttonSun"}) {
      ASSERT_TRUE(H().ClickObject(button));
      H().Tick(200);
    }
    EXPECT_EQ(rings->GetSymbolCount(), c.dealt);
  }
}

// The deal is not kept, but a won board comes back solved: every main
// symbol at pi, the hole where the deal puts it, the side buttons where the
// win left them on their way round the sun.
TEST_F(CirclePuzzleTest, ASkippedBoardComesBackSolvedWithItsButtonsWhereTheyStood) {
  const struct {
    const char* when;
    int slots[4];
    int ticksAfterSun;
    bool save;
  } cases[] = {
      {"after a whole sun turn, left", {8, 8, 8, 8}, 100, false},
      {"in the middle of a sun turn, saved", {8, 8, 8, 8}, 10, true},
      {"rings of odd sizes, left", {7, 8, 9, 5}, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Enter(777, c.slots);
    Activate();
    ASSERT_TRUE(H().ClickObject("buttonSun"));
    H().Tick(c.ticksAfterSun);
    H().PressButton("btn_skip");
    ASSERT_EQ(H().Status(), kMiniGameWon);
    ScenePoint at[2];
    float angle[2];
    for (int b = 0; b < 2; ++b) {
      SceneObject* button = H().Find(b == 0 ? "buttonLeft" : "buttonRight");
      at[b] = button->mCombinedTransform.mPosition;
      angle[b] = GetCombinedAngle(*button);
    }
    ASSERT_GT(std::fabs(at[0].mY - H().Find("buttonSun")->mCombinedTransform.mPosition.mY), 10.0f);
    ASSERT_TRUE(c.save ? H().SaveAndReload() : H().ReEnter());
    Bind();
    EXPECT_EQ(H().Status(), kMiniGameWon);
    int mains = 0;
    for (int i = 0; i < rings->GetSymbolCount(); ++i) {
      if (rings->GetSymbol(i)->mId.find("main") == std::string::npos) continue;
      ++mains;
      EXPECT_LT(Off(rings->GetSymbolAngle(i), kRingsPi), 1e-5) << rings->GetSymbol(i)->mId;
    }
    EXPECT_EQ(mains, 4);
    EXPECT_EQ(Hole(), 0);
    for (int b = 0; b < 2; ++b) {
      SceneObject* button = H().Find(b == 0 ? "buttonLeft" : "buttonRight");
      EXPECT_NEAR(button->mCombinedTransform.mPosition.mX, at[b].mX, 1e-3f) << b;
      EXPECT_NEAR(button->mCombinedTransform.mPosition.mY, at[b].mY, 1e-3f) << b;
      EXPECT_NEAR(GetCombinedAngle(*button), angle[b], 1e-5f) << b;
    }
  }
}

TEST_F(CirclePuzzleTest, SolverWinsSkipWinsAndAReloadDealsAnew) {
  for (uint32_t seed : {777u, 4u, 90210u}) {
    Enter(seed);
    std::string why;
    ASSERT_TRUE(mgtest::SolveCirclePuzzle(H(), &why)) << seed << ": " << why;
    EXPECT_EQ(H().CountSound("once LOC_12_BIG_MECH"), 1);
  }
  Enter();
  Activate();
  H().PressButton("btn_skip");
  EXPECT_EQ(H().Status(), kMiniGameWon);
  ASSERT_TRUE(H().SaveAndReload());
  Bind();
  EXPECT_EQ(H().Status(), kMiniGameWon);
  EXPECT_EQ(rings->GetSymbolCount(), 32);
  EXPECT_EQ(Hole(), 0);
}

}  // namespace
}  // namespace Orvo::circle_puzzle_test
