// The animals: the deal (never on a target, the first animal on row 1), a
// slider dragged past its end stopping there with its animal where the last
// move in between left it, a release exactly halfway snapping to the lower
// stop, the confirmations of a solved board and the win 153 ticks after the
// first, the sliders' looping sound, saving mid-drag (the snapped row, never
// '3'), saved rows that are missing or no row leaving the animal as dealt,
// a skip (also mid-drag, and coming back solved), leaving the room (the
// rows each release wrote come back), and the solver.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/reels/AnimalsMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

using Rows = std::array<int, AnimalsMiniGame::kColumns>;

// The rows the game generator deals from the seed.
Rows RowsDealtFrom(uint32_t seed) {
  Rows rows{};
  for (int c = 0; c < 4; ++c) {
    int row = 0;
    do {
      row = RandomBelow(seed, 3);
    } while (row == AnimalsMiniGame::kTargetRows[c]);
    rows[c] = c == 0 ? 1 : row;
  }
  return rows;
}

class AnimalsTest : public ::testing::Test {
 protected:
  // A window of the scene's own size: screen and scene pixels are one, so a
  // pointer can put a slider exactly halfway between two stops. (On the
  // harness's smaller window the grab reach, a scene length compared with a
  // screen distance, would also take a neighbour's knob.)
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void EnterAnimals(uint32_t seed = 2024) {
    host.SetSeeds({seed, 1, 1});
    const mgtest::MiniGameFixture fixture = mgtest::AnimalsFixture();
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void Bind() {
    animals = dynamic_cast<AnimalsMiniGame*>(host.Game());
    ASSERT_NE(animals, nullptr);
  }
  Rows RowsNow() {
    Rows rows{};
    for (int c = 0; c < 4; ++c) rows[c] = animals->RowOf(c);
    return rows;
  }
  SceneObject* Slider(int c) { return host.Find(FormatString("slider%d", c + 1)); }
  SceneObject* Ok(int c) { return host.Find(FormatString("ok%d", c + 1)); }
  SceneObject* Animal(int c) { return host.Find(FormatString("a%d", c + 1)); }
  float StopX(int c, int stop) { return host.Find(FormatString("s%d%d", c, stop))->mCombinedTransform.mPosition.mX; }
  // The screen x that puts slider c's position on the scene x.
  float ScreenX(float sceneX) {
    return host.Game()->mWorldMatrix.TransformPoint(ScenePoint(sceneX, 0.0f)).mX;
  }
  void Grab(int c) {
    const ScenePoint at = Slider(c)->GetWorldOrigin();
    host.MouseDown(at.mX, at.mY);
    ASSERT_EQ(animals->GetDragged(), c);
  }
  void MoveTo(float sceneX) { host.MouseMove(ScreenX(sceneX), 100); }
  // Drags slider c to the stop and lets go.
  void SetStop(int c, int stop) {
    Grab(c);
    MoveTo(StopX(c, stop));
    host.MouseUp(0, 0);
  }
  void Solve() {
    for (int c = 0; c < 4; ++c)
      if (animals->RowOf(c) != AnimalsMiniGame::kTargetRows[c]) SetStop(c, AnimalsMiniGame::kTargetRows[c]);
  }

  mgtest::MiniGameHost host;
  AnimalsMiniGame* animals = nullptr;
};

TEST_F(AnimalsTest, DealNeverPutsAnAnimalOnItsTargetAndTheFirstOnRowOne) {
  for (uint32_t seed : {1u, 2u, 3u, 2024u, 65535u, 987654321u}) {
    mgtest::MiniGameHost fresh;  // its own window of the harness's size
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::AnimalsFixture());
    ASSERT_TRUE(fresh.Enter("mg_animals_fixture"));
    auto* game = dynamic_cast<AnimalsMiniGame*>(fresh.Game());
    const Rows want = RowsDealtFrom(seed);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(game->RowOf(c), want[c]) << "seed " << seed << " column " << c;
      EXPECT_NE(game->RowOf(c), AnimalsMiniGame::kTargetRows[c]) << "seed " << seed;
      // Its slider and ok sprite on the stop of that row, the ok hidden.
      const float stop = fresh.Find(FormatString("s%d%d", c, want[c]))->mCombinedTransform.mPosition.mX;
      EXPECT_EQ(fresh.Find(FormatString("slider%d", c + 1))->mCombinedTransform.mPosition.mX, stop);
      EXPECT_EQ(fresh.Find(FormatString("ok%d", c + 1))->mCombinedTransform.mPosition.mX, stop);
      EXPECT_FALSE(fresh.Find(FormatString("ok%d", c + 1))->IsEffectivelyVisible());
    }
    EXPECT_EQ(game->RowOf(0), 1);
  }
}

TEST_F(AnimalsTest, SliderDraggedPastItsEndStopsThereAndTheAnimalWaitsForTheRelease) {
  EnterAnimals();
  const int c = 1;
  ASSERT_EQ(animals->RowOf(c), RowsDealtFrom(2024)[c]);
  Grab(c);
  // Between the stops the animal glides between rows 0 and 2.
  MoveTo(StopX(c, 1) + 32);
  EXPECT_EQ(Slider(c)->mCombinedTransform.mPosition.mX, StopX(c, 1) + 32);
  EXPECT_EQ(Animal(c)->mCombinedTransform.mPosition.mY, 160 + 240 * 0.75f);
  EXPECT_EQ(host.CountSound("loop LOC_4_METALL_SLIDERS"), 1);
  // Past the right end: the slider stays on stop 2, the animal where it was.
  MoveTo(StopX(c, 2) + 200);
  EXPECT_EQ(Slider(c)->mCombinedTransform.mPosition.mX, StopX(c, 2));
  EXPECT_EQ(Animal(c)->mCombinedTransform.mPosition.mY, 340.0f);
  MoveTo(StopX(c, 0) - 200);
  EXPECT_EQ(Slider(c)->mCombinedTransform.mPosition.mX, StopX(c, 0));
  EXPECT_EQ(Animal(c)->mCombinedTransform.mPosition.mY, 340.0f);
  host.MouseUp(0, 0);
  EXPECT_EQ(animals->RowOf(c), 0);
  EXPECT_EQ(host.Sounds().back(), "once LOC_4_SNAP");
  // The looping sound stops ten ticks after the last move, not before.
  host.Tick(9);
  EXPECT_EQ(host.CountSound("stop LOC_4_METALL_SLIDERS"), 0);
  host.Tick();
  EXPECT_EQ(host.CountSound("stop LOC_4_METALL_SLIDERS"), 1);
}

TEST_F(AnimalsTest, ReleaseSnapsToTheNearestStopAndATieToTheLowerOne) {
  const struct {
    int stopBelow;
    float offset;  // from that stop, of 64 to the next
    int row;
  } cases[] = {{0, 32, 0}, {1, 32, 1}, {0, 31, 0}, {0, 33, 1}, {1, 31, 1}, {1, 33, 2}, {0, 0, 0}, {1, 64, 2}};
  EnterAnimals();
  for (const auto& k : cases) {
    Grab(3);
    MoveTo(StopX(3, k.stopBelow) + k.offset);
    ASSERT_EQ(Slider(3)->mCombinedTransform.mPosition.mX, StopX(3, k.stopBelow) + k.offset);
    host.MouseUp(0, 0);
    EXPECT_EQ(animals->RowOf(3), k.row) << k.stopBelow << " + " << k.offset;
    EXPECT_EQ(Slider(3)->mCombinedTransform.mPosition.mX, StopX(3, k.row));
    EXPECT_EQ(Ok(3)->mCombinedTransform.mPosition.mX, StopX(3, k.row));
  }
}

TEST_F(AnimalsTest, SolvedBoardConfirmsOneAnimalEveryFiftyOneTicksAndWins) {
  EnterAnimals();
  Solve();
  ASSERT_EQ(RowsNow(), (Rows{2, 1, 2, 0}));
  std::vector<std::string> seen;
  for (int tick = 1; tick <= 200 && host.Status() == kMiniGameActive; ++tick) {
    const int before = animals->GetConfirmed();
    host.Tick();
    if (animals->GetConfirmed() != before) seen.push_back(std::to_string(tick) + ":" + std::to_string(animals->GetConfirmed()));
    if (host.Status() == kMiniGameWon) seen.push_back(std::to_string(tick) + ":won");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:1", "52:2", "103:3", "154:4", "154:won"}));
  for (int c = 0; c < 4; ++c) {
    EXPECT_FALSE(Slider(c)->IsEffectivelyVisible()) << c;
    EXPECT_TRUE(Ok(c)->IsEffectivelyVisible()) << c;
    EXPECT_TRUE(dynamic_cast<SceneGameObject*>(Animal(c))->mHighlight) << c;
  }
}

TEST_F(AnimalsTest, MovingAnUnconfirmedAnimalPausesTheConfirmations) {
  EnterAnimals();
  Solve();
  host.Tick();
  ASSERT_EQ(animals->GetConfirmed(), 1);
  // A confirmed animal's slider is hidden: no grab.
  const ScenePoint first = Slider(0)->GetWorldOrigin();
  host.MouseDown(first.mX, first.mY);
  EXPECT_EQ(animals->GetDragged(), -1);
  host.MouseUp(first.mX, first.mY);
  SetStop(2, 0);
  host.Tick(200);
  EXPECT_EQ(animals->GetConfirmed(), 1);
  SetStop(2, 2);
  host.Tick(51);
  EXPECT_EQ(animals->GetConfirmed(), 2);
}

TEST_F(AnimalsTest, SaveMidDragRestoresTheSnappedRow) {
  EnterAnimals();
  // Column 3 from its dealt row to just past halfway between stops 1 and 2.
  Grab(3);
  MoveTo(StopX(3, 1) + 40);
  ASSERT_EQ(animals->RowOf(3), -1);
  host.SaveGame();
  const std::string saved = GetProperty(*host.Find("animals_save"), "save");
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[3], '2');
  EXPECT_EQ(saved.find('3'), std::string::npos);
  const Rows before = RowsNow();
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(RowsNow(), (Rows{before[0], before[1], before[2], 2}));
  for (int c = 0; c < 4; ++c) {
    const float stop = StopX(c, animals->RowOf(c));
    EXPECT_EQ(Slider(c)->mCombinedTransform.mPosition.mX, stop) << c;
    EXPECT_EQ(Ok(c)->mCombinedTransform.mPosition.mX, stop) << c;
    EXPECT_FALSE(Ok(c)->IsEffectivelyVisible()) << c;
  }
}

TEST_F(AnimalsTest, LeavingKeepsTheRowsEachReleaseLeft) {
  EnterAnimals();
  // Two moves in turn, each followed by a walk out and back: the second
  // return must show the second move rather than the rows the first left.
  const int dealt = animals->RowOf(3);
  for (const int stop : {(dealt + 1) % 3, (dealt + 2) % 3}) {
    SetStop(3, stop);
    const Rows played = RowsNow();
    ASSERT_EQ(played[3], stop);
    host.SetSeeds({9, 1, 1});
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(RowsNow(), played) << "after the move to stop " << stop;
  }
}

// Saved rows: a digit 0..2 puts its animal on that row; a missing
// character or any other leaves the animal as dealt.
TEST_F(AnimalsTest, SavedRowsRestoreOrLeaveTheAnimalAsDealt) {
  const struct {
    const char* saved;
    const char* rows;  // '.' as dealt
  } cases[] = {{"2120", "2120"}, {"0000", "0000"}, {"3333", "...."}, {"21", "21.."}, {"2x1-", "2.1."},
               {"", "...."},     {"21209", "2120"}, {"\xff" "012", ".012"}};
  EnterAnimals();
  for (const auto& k : cases) {
    host.Find("animals_save")->SetProperty("save", k.saved);
    host.SetSeeds({77, 1, 1});
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    const Rows dealt = RowsDealtFrom(77);
    for (int c = 0; c < 4; ++c) {
      const int want = k.rows[c] == '.' ? dealt[c] : k.rows[c] - '0';
      EXPECT_EQ(animals->RowOf(c), want) << '"' << k.saved << "\" column " << c;
      EXPECT_EQ(Slider(c)->mCombinedTransform.mPosition.mX, StopX(c, want)) << '"' << k.saved << '"';
    }
  }
}

// A skip, here in the middle of a drag, puts every animal on its target
// row and its ok sprite on the target stop; the release then moves nothing,
// and the board comes back so after leaving and after a reload.
TEST_F(AnimalsTest, SkipPutsEveryAnimalOnItsTargetAndItComesBackSo) {
  EnterAnimals();
  Grab(1);
  MoveTo(StopX(1, 1) + 32);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  host.MouseUp(0, 0);
  EXPECT_EQ(host.CountSound("once LOC_4_SNAP"), 0);
  // Own flags: the finished game itself fades out.
  auto expectSolved = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(RowsNow(), (Rows{2, 1, 2, 0}));
    for (int c = 0; c < 4; ++c) {
      EXPECT_FALSE(Slider(c)->mBaseTransform.mVisible) << c;
      EXPECT_TRUE(Ok(c)->mBaseTransform.mVisible) << c;
      EXPECT_EQ(Ok(c)->mCombinedTransform.mPosition.mX, StopX(c, AnimalsMiniGame::kTargetRows[c])) << c;
    }
  };
  expectSolved("skipped");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  expectSolved("left before the finish");
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameFinished);
  expectSolved("saved finished and loaded");
}

TEST_F(AnimalsTest, SolverWinsFromSeveralDealsOnTheSmallerWindowToo) {
  for (uint32_t seed : {5u, 600u, 70000u}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = seed == 600u ? 640 : 1024;
    gApp->mHeight = seed == 600u ? 480 : 768;
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::AnimalsFixture());
    ASSERT_TRUE(fresh.Enter("mg_animals_fixture"));
    std::string why;
    EXPECT_TRUE(mgtest::SolveAnimals(fresh, &why)) << "seed " << seed << ": " << why;
  }
}

}  // namespace
}  // namespace Orvo
