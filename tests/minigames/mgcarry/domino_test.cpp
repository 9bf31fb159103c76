// The domino: a new game parks the bones in order; a drop goes to the
// nearest free cell unless a parking place is as near; a pick frees the
// place and takes the bone drawn on top; a save puts a held bone back where
// it was taken and
// stray bones still get a place; a skip wins at once, a bone in the hand
// included, and survives leaving; the win test compares every touching side,
// the centre bone's too; the saved string round trips, and every malformed
// one parks the bones as for a new game.

#include <gtest/gtest.h>

#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/carry/DominoMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// Where the fixture's new game parks the bones: 1 and 2 both start nearest
// "pp3", so bone 2 takes "pp4"; bone 8 is left "pp2".
constexpr const char* kNewGame = "e2e3e0e4e5e6e7e1";
constexpr const char* kSolved = "c2c8c3c1c0c6c5c7";

class DominoTest : public mgtest::ActiveGameTest<DominoMiniGame> {
 protected:
  void SetUp() override {
    // Screen points are the scene's own.
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    EnterActive(mgtest::DominoFixture());
  }
  SceneObject* Bone(int n) { return host.Find(FormatString("b%d", n)); }
  ScenePoint At(int n) { return Bone(n)->GetWorldOrigin(); }
  ScenePoint Cell(int cell) { return ScenePoint(400.0f + 100 * (cell % 3), 200.0f + 100 * (cell / 3)); }
  ScenePoint Parking(int place) { return ScenePoint(170.0f + 100 * place, 600); }
  std::string Saved() { return GetProperty(*host.Find("my_domino_save"), "save"); }
  // The layout through the saved string and a new visit.
  void Lay(const std::string& text) {
    host.Find("my_domino_save")->SetProperty("save", text);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
  }
  void ClickAt(const ScenePoint& p) {
    host.MouseMove(p.mX, p.mY);
    host.Click(p.mX, p.mY);
  }
  static void ExpectAt(const ScenePoint& actual, const ScenePoint& wanted, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.mX, wanted.mX) << what;
    EXPECT_FLOAT_EQ(actual.mY, wanted.mY) << what;
  }
};

TEST_F(DominoTest, NewGameParksTheBonesInOrderAndHoldsTheCentre) {
  const int parked[kDominoBones] = {2, 3, 0, 4, 5, 6, 7, 1};
  for (int i = 0; i < kDominoBones; ++i) ExpectAt(At(i + 1), Parking(parked[i]), FormatString("b%d", i + 1));
  ExpectAt(At(9), Cell(kDominoCentreCell), "b9");
  for (int k = 0; k < kDominoParkings; ++k) EXPECT_TRUE(game->IsParkingOccupied(k)) << k;
  for (int k = 0; k < kDominoCells; ++k) EXPECT_EQ(game->IsCellOccupied(k), k == kDominoCentreCell) << k;
  host.SaveGame();
  EXPECT_EQ(Saved(), kNewGame);
}

TEST_F(DominoTest, DropGoesToTheNearerPlaceAndAHalfwayDropToParking) {
  // Bone 3 lies on "pp1" (170, 600); cell 6 (400, 400) is the nearest free
  // cell and "pp1", freed by the pick, the only free parking place. Their
  // midpoint is (285, 500).
  const struct {
    float x;
    bool onCell;
  } cases[] = {{285, false}, {286, true}, {284, false}, {400, true}, {170, false}};
  for (const auto& c : cases) {
    ClickAt(At(3));
    ASSERT_EQ(game->GetHeld(), 2);
    EXPECT_FALSE(game->IsParkingOccupied(0));
    host.ClearSounds();
    ClickAt(ScenePoint(c.x, c.x == 400 ? 400 : (c.x == 170 ? 600 : 500)));
    EXPECT_EQ(game->GetHeld(), -1);
    ExpectAt(At(3), c.onCell ? Cell(6) : Parking(0), FormatString("dropped at x %g", c.x));
    EXPECT_EQ(host.CountSound("once LOC_4_BONE_AND_METALL"), c.onCell ? 1 : 0) << c.x;
    EXPECT_EQ(host.CountSound("once LOC_4_BONE_AND_WOOD"), c.onCell ? 0 : 1) << c.x;
    EXPECT_EQ(game->IsCellOccupied(6), c.onCell) << c.x;
    EXPECT_EQ(game->IsParkingOccupied(0), !c.onCell) << c.x;
    // Back to "pp1" for the next case.
    if (c.onCell) {
      ClickAt(At(3));
      ClickAt(Parking(0));
      ExpectAt(At(3), Parking(0), "back");
    }
  }
}

TEST_F(DominoTest, PickFreesThePlaceSoADropOnTheSpotPutsTheBoneBack) {
  ClickAt(At(1));
  EXPECT_EQ(game->GetHeld(), 0);
  EXPECT_FALSE(game->IsParkingOccupied(2));
  host.Click(Parking(2).mX, Parking(2).mY);
  EXPECT_EQ(game->GetHeld(), -1);
  ExpectAt(At(1), Parking(2), "b1");
  EXPECT_TRUE(game->IsParkingOccupied(2));
  // A click on no bone takes nothing.
  ClickAt(ScenePoint(900, 150));
  EXPECT_EQ(game->GetHeld(), -1);
}

TEST_F(DominoTest, OverlappingBonesGiveTheOnePickedLastAndTheEarlierOnATie) {
  // Bone 5 (on "pp6") is laid over bone 4 (on "pp5") by hand: equal layers
  // take the earlier bone.
  Bone(5)->PlaceAt(Parking(4));
  host.Click(Parking(4).mX, Parking(4).mY);
  EXPECT_EQ(game->GetHeld(), 3);
  host.Click(Parking(4).mX, Parking(4).mY);  // back on its place
  // Bone 5 picked and dropped once: now it is above.
  Bone(5)->PlaceAt(Parking(5));
  ClickAt(Parking(5));
  ASSERT_EQ(game->GetHeld(), 4);
  ClickAt(Parking(5));
  Bone(5)->PlaceAt(Parking(4));
  host.Click(Parking(4).mX, Parking(4).mY);
  EXPECT_EQ(game->GetHeld(), 4);
  EXPECT_EQ(Bone(5)->GetIntProperty("_iLayer"), 3);
  // The last picked draws last among the bones that have a layer.
  SceneObject* lastLayered = nullptr;
  for (SceneObject* c = host.Find("bones")->FirstChild(); c != nullptr; c = c->NextSibling())
    if (c->HasProperty("_iLayer")) lastLayered = c;
  EXPECT_EQ(lastLayered, Bone(5));
}

// Left with a bone in the hand (the pointer on its way to the door, or over
// another place), the bone goes back where it was taken, whatever lies
// nearer the pointer; the saved string never names a held bone.
TEST_F(DominoTest, SaveWhileHoldingPutsTheBoneBackWhereItWasTaken) {
  const struct {
    const char* name;
    ScenePoint pointer;
    bool fromCell;
  } cases[] = {
      {"from the rack, left by the way back beside a free rack place", ScenePoint(60, 610), false},
      {"from the rack, left over a free cell", ScenePoint(400, 200), false},
      {"from a cell, left over another free cell", ScenePoint(600, 400), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(kNewGame);
    host.Tick();
    // Bone 3 from "pp1" onto cell 0: "pp1" is free, nearer the door than
    // bone 1's own "pp3".
    ClickAt(At(3));
    ClickAt(Cell(0));
    ASSERT_EQ(Saved(), "e2e3c0e4e5e6e7e1");
    const int bone = c.fromCell ? 3 : 1;
    const ScenePoint home = At(bone);
    ClickAt(home);
    ASSERT_EQ(game->GetHeld(), bone - 1);
    host.MouseMove(c.pointer.mX, c.pointer.mY);
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_EQ(Saved(), "e2e3c0e4e5e6e7e1");
    ExpectAt(At(bone), home, FormatString("b%d", bone));
    // Its place is taken again: the next bone dropped there goes elsewhere.
    EXPECT_TRUE(c.fromCell ? game->IsCellOccupied(0) : game->IsParkingOccupied(2));
  }
}

TEST_F(DominoTest, WinNeedsEveryOuterCellFullAndEveryTouchingSideEqual) {
  const struct {
    const char* name;
    const char* layout;
    int bone;  // 0: no side changed
    int side;
    int value;
    bool won;
  } cases[] = {
      {"solution", kSolved, 0, 0, 0, true},
      {"two bones exchanged", "c8c2c3c1c0c6c5c7", 0, 0, 0, false},
      {"one outer cell empty", "c2c8c3c1c0c6c5e7", 0, 0, 0, false},
      // Bone 4 lies on cell 1, above the centre: its bottom meets b9's top.
      {"centre bone's top differs", kSolved, 9, 1, 7, false},
      {"outer bone's inner side differs", kSolved, 4, 3, 7, false},
      {"a rim side differs", kSolved, 4, 1, 3, true},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.Install(mgtest::DominoFixture());
    ASSERT_TRUE(fresh.Enter("mg_domino_fixture"));
    fresh.Find("my_domino_save")->SetProperty("save", c.layout);
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    if (c.bone > 0) fresh.Find(FormatString("b%d", c.bone))->SetProperty(FormatString("side%d", c.side), FormatString("%d", c.value));
    fresh.Tick(2);
    EXPECT_EQ(fresh.Status() == kMiniGameWon, c.won) << c.name;
  }
}

TEST_F(DominoTest, SkipLaysTheSolutionAndWinsAtOnce) {
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  for (int i = 0; i < kDominoBones; ++i)
    ExpectAt(At(i + 1), Cell(DominoMiniGame::kSolution[i]), FormatString("b%d", i + 1));
  EXPECT_EQ(Saved(), kSolved);
}

// Skipped with a bone in the hand and left before any update: the bone lies
// in the solution, not where the pointer goes, and the visit after the
// leave finds the game won and the board solved.
TEST_F(DominoTest, SkipWithABoneInTheHandLeftAtOnceComesBackSolved) {
  ClickAt(At(1));
  ASSERT_EQ(game->GetHeld(), 0);
  host.PressButton("btn_skip");
  host.MouseMove(690, 120);
  EXPECT_EQ(game->GetHeld(), -1);
  ExpectAt(At(1), Cell(DominoMiniGame::kSolution[0]), "b1");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  for (int i = 0; i < kDominoBones; ++i)
    ExpectAt(At(i + 1), Cell(DominoMiniGame::kSolution[i]), FormatString("b%d", i + 1));
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  EXPECT_EQ(Saved(), kSolved);
}

TEST_F(DominoTest, SavedStringRoundTripsAndADropSurvivesLeaving) {
  Lay("c2e1e2e3e4e5e6e7");
  ExpectAt(At(1), Cell(2), "b1");
  ExpectAt(At(8), Parking(7), "b8");
  EXPECT_TRUE(game->IsCellOccupied(2));
  host.Tick();
  host.SaveGame();
  EXPECT_EQ(Saved(), "c2e1e2e3e4e5e6e7");
  // A drop is kept when the player leaves.
  ClickAt(At(2));
  ClickAt(Cell(8));
  host.Leave();
  ASSERT_TRUE(host.ReEnter());
  Bind();
  ExpectAt(At(2), Cell(8), "b2");
}

TEST_F(DominoTest, MalformedSavedStringsParkTheBonesAsANewGame) {
  const char* malformed[] = {
      "c2e1e2e3e4e5e6e",     // 15 characters
      "c2e1e2e3e4e5e6e7e",   // 17
      "x2e1e2e3e4e5e6e7",    // no such letter
      "C2e1e2e3e4e5e6e7",    // upper case
      "c9e1e2e3e4e5e6e7",    // no cell 9
      "c2e1e2e3e4e5e6e8",    // no parking place 8
      "c-e1e2e3e4e5e6e7",    // no digit
      "c2c2e2e3e4e5e6e7",    // one cell twice
      "e1e1e2e3e4e5e6e0",    // one parking place twice
      "c4e1e2e3e4e5e6e7",    // the centre's cell
      "c2e1e2e3 e4e5e6e7",
  };
  for (const char* text : malformed) {
    Lay(text);
    host.SaveGame();
    EXPECT_EQ(Saved(), kNewGame) << '"' << text << '"';
  }
}

TEST(DominoPlay, SolverWinsFromANewGameAndFromARestoredBoard) {
  for (const char* layout : {"", "c0c1c2c3c5c6c7c8"}) {
    mgtest::MiniGameHost host;
    host.Install(mgtest::DominoFixture());
    ASSERT_TRUE(host.Enter("mg_domino_fixture"));
    host.Find("my_domino_save")->SetProperty("save", layout);
    ASSERT_TRUE(host.ReEnter());
    std::string why;
    EXPECT_TRUE(mgtest::SolveDomino(host, &why)) << layout << ": " << why;
    EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
    ASSERT_TRUE(host.SaveAndReload());
    EXPECT_EQ(host.Status(), kMiniGameFinished);
    EXPECT_EQ(GetProperty(*host.Find("my_domino_save"), "save"), kSolved);
  }
}

}  // namespace
}  // namespace Orvo
