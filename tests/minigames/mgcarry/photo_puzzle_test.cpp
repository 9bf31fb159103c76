// The photo puzzle: the table appears on the first active tick (and a count
// of 0 wins there); a photo taken from the table goes back on a click on
// empty table or on a taken position, lies unfixed on a wrong position and
// can be taken again, and is fixed for good on its own; a restore counts
// the fixed photos and sends photos with impossible saved places back to
// the table.

#include <gtest/gtest.h>

#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/carry/PhotoPuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// Part names and the helpers count from 1, while GetPhoto, GetPosition, GetHeld and the saved
// photo_pos_index count from 0, so photo 3 is "photo_3" on screen and GetPhoto(2) in the game.
class PhotoPuzzleTest : public mgtest::ActiveGameTest<PhotoPuzzleMiniGame> {
 protected:
  void SetUp() override {
    // Screen points are the scene's own.
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    EnterActive(mgtest::PhotoPuzzleFixture());
    // The table photos only appear on the first active tick; without it the first click of each
    // test would find nothing to take.
    host.Tick();
  }
  SceneObject* Part(const char* kind, int n) { return host.Find(FormatString("%s_%d", kind, n)); }
  // Each photo starts straight below its own position: photo 3 lies at (512, 600) and belongs at
  // (512, 250).
  static ScenePoint Element(int n) { return ScenePoint(62.0f + 150 * n, 600); }
  static ScenePoint Position(int n) { return ScenePoint(62.0f + 150 * n, 250); }
  void ClickAt(const ScenePoint& p) {
    host.MouseMove(p.mX, p.mY);
    host.Click(p.mX, p.mY);
  }
  // Reads the property text rather than the game's own state, so a test can check that the two
  // agree after each move.
  std::string Saved(const char* kind, int n, const char* name) { return GetProperty(*Part(kind, n), name); }
};

// Uses its own hosts because the fixture's SetUp has already ticked past the moment checked here,
// and because the count has to vary.
TEST(PhotoPuzzleStart, TableAppearsOnTheFirstActiveTickAndACountOfZeroWinsThere) {
  for (int count : {4, 0}) {
    mgtest::MiniGameHost host;
    host.Install(mgtest::PhotoPuzzleFixtureOf(count));
    ASSERT_TRUE(host.Enter("mg_photo_puzzle_fixture"));
    auto* game = dynamic_cast<PhotoPuzzleMiniGame*>(host.Game());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetCount(), count);
    for (int n = 1; n <= count; ++n) {
      EXPECT_TRUE(host.Find(FormatString("pos_%d", n))->IsEffectivelyVisible()) << n;
      EXPECT_FALSE(host.Find(FormatString("elem_%d", n))->IsEffectivelyVisible()) << n;
      EXPECT_FALSE(host.Find(FormatString("photo_%d", n))->IsEffectivelyVisible()) << n;
    }
    EXPECT_TRUE(host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 5));
    host.Tick();
    EXPECT_EQ(GetProperty(*game, "isGameStarted"), "1");
    // Comparing two booleans covers both runs: with 0 photos the game must be won by now, with 4
    // it must not be.
    EXPECT_EQ(host.Status() == kMiniGameWon, count == 0) << count;
    for (int n = 1; n <= count; ++n) EXPECT_TRUE(host.Find(FormatString("elem_%d", n))->IsEffectivelyVisible()) << n;
  }
}

TEST_F(PhotoPuzzleTest, EmptyOrTakenClickReturnsThePhotoToTheTableSilently) {
  // Photo 2 lies on position 3 (wrong) first, so position 3 is taken.
  ClickAt(Element(2));
  ClickAt(Position(3));
  ASSERT_EQ(game->GetPhoto(1).state, 1);
  // (900, 420) is clear of the row of positions, which ends at x 662, y 250. Photo 1 serves both
  // rounds because each drop puts it back on the table.
  for (const ScenePoint& at : {ScenePoint(900, 420), Position(3)}) {
    ClickAt(Element(1));
    ASSERT_EQ(game->GetHeld(), 0);
    EXPECT_FALSE(Part("elem", 1)->IsEffectivelyVisible());
    // Cleared after the pick-up, so the empty list below speaks for the drop alone.
    host.ClearSounds();
    ClickAt(at);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_TRUE(Part("elem", 1)->IsEffectivelyVisible());
    EXPECT_FALSE(Part("photo", 1)->IsEffectivelyVisible());
    EXPECT_EQ(game->GetPhoto(0).state, 0);
    EXPECT_EQ(Saved("photo", 1, "photo_state"), "0");
    EXPECT_TRUE(host.Sounds().empty());
  }
}

TEST_F(PhotoPuzzleTest, WrongPositionHoldsThePhotoUntilItIsTakenAgain) {
  ClickAt(Element(1));
  host.ClearSounds();
  ClickAt(Position(2));
  EXPECT_EQ(host.CountSound("once LOC_18_FALSE"), 1);
  EXPECT_EQ(game->GetPhoto(0).state, 1);
  EXPECT_EQ(game->GetPosition(1).state, 1);
  // The saved index is zero-based, so lying on pos_2 is stored as "1".
  EXPECT_EQ(Saved("photo", 1, "photo_pos_index"), "1");
  EXPECT_EQ(Saved("photo", 1, "photo_state"), "1");
  EXPECT_EQ(Saved("pos", 2, "photo_state"), "1");
  EXPECT_TRUE(Part("photo", 1)->IsEffectivelyVisible());
  EXPECT_EQ(Part("photo", 1)->GetWorldOrigin().mX, Position(2).mX);
  // Taken again: the position is free and says so.
  ClickAt(Position(2));
  EXPECT_EQ(game->GetHeld(), 0);
  EXPECT_EQ(game->GetPosition(1).state, 0);
  EXPECT_EQ(Saved("pos", 2, "photo_state"), "0");
  EXPECT_EQ(game->GetPhoto(0).positionIndex, -1);
  // The photo is still in the hand from the click above, so this one click lays it on its own
  // position and fixes it.
  ClickAt(Position(1));
  EXPECT_EQ(game->GetPhoto(0).state, 2);
}

TEST_F(PhotoPuzzleTest, FixedPhotoIsNeverHoveredNorMoved) {
  ClickAt(Element(3));
  host.ClearSounds();
  ClickAt(Position(3));
  EXPECT_EQ(host.CountSound("once LOC_18_TRUE"), 1);
  // One of the four photos is fixed, which leaves three.
  EXPECT_EQ(game->GetPhotosLeft(), 3);
  EXPECT_FALSE(Part("pos", 3)->IsEffectivelyVisible());
  EXPECT_EQ(Saved("pos", 3, "photo_state"), "2");
  EXPECT_NE(Part("photo", 3)->mCurrentEffect, nullptr);
  ClickAt(Position(3));
  EXPECT_EQ(game->GetHeld(), -1);
  // Carrying another, the fixed photo's position is no target.
  ClickAt(Element(4));
  ClickAt(Position(3));
  // Photo 4 is back on the table instead of lying on the position, and the fixed photo 3 keeps
  // both its state and its place.
  EXPECT_EQ(game->GetPhoto(3).state, 0);
  EXPECT_EQ(game->GetPhoto(2).state, 2);
  EXPECT_EQ(Part("photo", 3)->GetWorldOrigin().mX, Position(3).mX);
}

// Each case writes saved properties by hand and enters again, so the restore has to rebuild the
// game from them. Photo 3's own index is 2; index 3 is a real but wrong position, and index 0
// already belongs to photo 1. A state of 2 on index 3 therefore comes back as 1, lying there
// unfixed.
TEST_F(PhotoPuzzleTest, RestoreCountsFixedPhotosAndSendsImpossiblePlacesToTheTable) {
  const struct {
    const char* name;
    const char* index3;
    const char* state3;
    int state3After;
  } cases[] = {
      {"wrong position kept", "3", "1", 1},
      {"no such position", "7", "1", 0},
      {"negative position", "-1", "1", 0},
      {"position photo 1 holds", "0", "1", 0},
      {"no such state", "3", "5", 0},
      {"fixed on another's position", "3", "2", 1},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    fresh.Install(mgtest::PhotoPuzzleFixture());
    ASSERT_TRUE(fresh.Enter("mg_photo_puzzle_fixture"));
    fresh.Tick(2);
    // Photos 1 and 2 fixed, photo 3 as the case says; position 4 claims a
    // photo it does not hold.
    const auto set = [&](int n, const char* index, const char* state) {
      fresh.Find(FormatString("photo_%d", n))->SetProperty("photo_pos_index", index);
      fresh.Find(FormatString("photo_%d", n))->SetProperty("photo_state", state);
    };
    set(1, "0", "2");
    set(2, "1", "2");
    set(3, c.index3, c.state3);
    fresh.Find("pos_4")->SetProperty("photo_state", "1");
    ASSERT_TRUE(fresh.ReEnter());
    auto* g = dynamic_cast<PhotoPuzzleMiniGame*>(fresh.Game());
    // Photos 1 and 2 are the only fixed ones in every case, so 4 - 2 = 2 remain, even where photo
    // 3 was saved as fixed.
    EXPECT_EQ(g->GetPhotosLeft(), 2) << c.name;
    EXPECT_EQ(g->GetPhoto(2).state, c.state3After) << c.name;
    EXPECT_EQ(fresh.Find("elem_3")->IsEffectivelyVisible(), c.state3After == 0) << c.name;
    EXPECT_EQ(fresh.Find("photo_3")->IsEffectivelyVisible(), c.state3After != 0) << c.name;
    // Position 4 was saved as taken, but its state must follow from the photos: 1 only when photo
    // 3 really stays on index 3, otherwise 0 in spite of the saved claim.
    EXPECT_EQ(g->GetPosition(3).state, c.state3After != 0 && std::string(c.index3) == "3" ? 1 : 0) << c.name;
    EXPECT_FALSE(fresh.Find("pos_1")->IsEffectivelyVisible()) << c.name;
    std::string why;
    // Solving from the restored state shows that no photo or position was left stuck.
    EXPECT_TRUE(mgtest::SolvePhotoPuzzle(fresh, &why)) << c.name << ": " << why;
  }
}

TEST_F(PhotoPuzzleTest, PlayedSkippedAndReloaded) {
  ClickAt(Element(2));
  ClickAt(Position(2));
  ClickAt(Element(1));
  // Skipped with photo 2 fixed and photo 1 in the hand, so the skip has to settle a held photo as
  // well as those on the table.
  host.PressButton("btn_skip");
  for (int i = 0; i < game->GetCount(); ++i) {
    EXPECT_EQ(game->GetPhoto(i).state, 2) << i;
    EXPECT_TRUE(Part("photo", i + 1)->IsEffectivelyVisible()) << i;
    EXPECT_FALSE(Part("elem", i + 1)->IsEffectivelyVisible()) << i;
  }
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));

  mgtest::MiniGameHost fresh;
  gApp->mWidth = 1024;
  gApp->mHeight = 768;
  fresh.Install(mgtest::PhotoPuzzleFixture());
  ASSERT_TRUE(fresh.Enter("mg_photo_puzzle_fixture"));
  std::string why;
  ASSERT_TRUE(mgtest::SolvePhotoPuzzle(fresh, &why)) << why;
  // One sound for each of the four photos fixed; a new host is used so that the skipped game adds
  // nothing to the count.
  EXPECT_EQ(fresh.CountSound("once LOC_18_TRUE"), 4);
  ASSERT_TRUE(fresh.SaveAndReload());
  // After the reload a solved panel must not become playable again.
  EXPECT_NE(fresh.Status(), kMiniGameActive);
}

}  // namespace
}  // namespace Orvo
