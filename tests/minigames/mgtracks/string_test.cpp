// The string: the loop laid in the table's order wins forwards, backwards
// and from any start, while two exchanged nodes or a held node do not; a
// drop between snaps stays, one near a snap jumps onto it; the grab takes
// the node drawn on top; the scatter keeps nodes apart and ends even in a
// tiny area; saved positions restore up to the first missing or unreadable
// one; dropped nodes stay after leaving the room as after a quit and
// continue; a skip eases the unsolved nodes onto the solution one by one,
// a skipped board comes back with its string and beads on the solution,
// and one won by play comes back as the player laid it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/tracks/StringMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr int kNodes = StringMiniGame::kNodes;

class StringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void EnterString(const mgtest::MiniGameFixture& fixture = mgtest::StringFixture()) {
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void Bind() {
    game = dynamic_cast<StringMiniGame*>(host.Game());
    ASSERT_NE(game, nullptr);
  }
  SceneObject* Node(int i) { return host.Find(FormatString("node%d", i)); }
  ScenePoint NodeAt(int i) { return Node(i)->GetWorldOrigin(); }
  ScenePoint Snap(int s) { return host.Find(FormatString("snap%d", s))->GetWorldOrigin(); }
  // Node k on snap points[k] through the saved positions and a new visit.
  void Lay(const std::vector<ScenePoint>& points) {
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
      game->SetProperty(FormatString("_fPosX%d", k), FormatString("%f", points[k].mX));
      game->SetProperty(FormatString("_fPosY%d", k), FormatString("%f", points[k].mY));
    }
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
  }
  // The nodes in a column at x 800, 55 px apart: each grabbed alone.
  static std::vector<ScenePoint> Column() {
    std::vector<ScenePoint> points;
    for (int k = 0; k < kNodes; ++k) points.push_back(ScenePoint(800, 130 + 55 * k));
    return points;
  }
  // Snap points walked from the cycle's entry start in the direction.
  std::vector<ScenePoint> Loop(int start, int direction) {
    std::vector<ScenePoint> points;
    for (int k = 0; k < kNodes; ++k)
      points.push_back(Snap(StringMiniGame::kCycle[((start + direction * k) % kNodes + kNodes) % kNodes]));
    return points;
  }

  // A host of its own, entered afresh at the window size of SetUp; null
  // when the game is not there.
  StringMiniGame* EnterFreshFixture(mgtest::MiniGameHost& fresh) {
    SetUp();
    fresh.Install(mgtest::StringFixture());
    if (!fresh.Enter("mg_string_fixture")) return nullptr;
    fresh.Tick();
    return dynamic_cast<StringMiniGame*>(fresh.Game());
  }

  mgtest::MiniGameHost host;
  StringMiniGame* game = nullptr;
};

TEST_F(StringTest, LoopInCycleOrderWinsEitherWayFromAnyStartAndNothingElseDoes) {
  const struct {
    const char* name;
    int start;
    int direction;
    int swapA;  // -1: no exchange
    int swapB;
    bool won;
  } cases[] = {{"forward from 0", 0, 1, -1, -1, true},   {"forward from 6", 6, 1, -1, -1, true},
               {"reversed from 0", 0, -1, -1, -1, true}, {"reversed from 3", 3, -1, -1, -1, true},
               {"neighbours exchanged", 0, 1, 4, 5, false}, {"far nodes exchanged", 2, -1, 1, 8, false},
               {"node 0 exchanged", 0, 1, 0, 9, false}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    auto* g = EnterFreshFixture(fresh);
    ASSERT_NE(g, nullptr);
    std::vector<ScenePoint> points;
    for (int k = 0; k < kNodes; ++k)
      points.push_back(fresh.Find(FormatString("snap%d", StringMiniGame::kCycle[((c.start + c.direction * k) % kNodes +
                                                                                   kNodes) % kNodes]))
                           ->GetWorldOrigin());
    if (c.swapA >= 0) std::swap(points[c.swapA], points[c.swapB]);
    for (int k = 0; k < kNodes; ++k) {
      g->SetProperty(FormatString("_fPosX%d", k), FormatString("%f", points[k].mX));
      g->SetProperty(FormatString("_fPosY%d", k), FormatString("%f", points[k].mY));
    }
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    fresh.Tick(2);
    EXPECT_EQ(fresh.Status() != kMiniGameActive, c.won) << c.name;
  }
}

TEST_F(StringTest, DropBetweenSnapsStaysAndNearOneJumpsOntoItWithASnap) {
  EnterString();
  Lay(Column());
  host.Tick();
  const ScenePoint from = NodeAt(3);
  // 40 px right of snap 0 (at 450, 384) is farther than 30 from every snap.
  const ScenePoint between(Snap(0).mX + 40, Snap(0).mY);
  host.MouseDown(from.mX, from.mY);
  ASSERT_EQ(game->GetDragged(), 3);
  host.ClearSounds();
  host.MouseMove(between.mX, between.mY);
  host.MouseUp(between.mX, between.mY);
  EXPECT_EQ(game->GetDragged(), -1);
  EXPECT_FLOAT_EQ(NodeAt(3).mX, between.mX);
  EXPECT_FLOAT_EQ(NodeAt(3).mY, between.mY);
  EXPECT_EQ(host.CountSound("once LOC_4_SNAP"), 0);
  // Within 20 px of snap 0 it lies exactly on it, and every such move snaps.
  host.MouseDown(between.mX, between.mY);
  host.MouseMove(Snap(0).mX + 20, Snap(0).mY);
  host.MouseMove(Snap(0).mX + 10, Snap(0).mY + 5);
  host.MouseUp(Snap(0).mX + 10, Snap(0).mY + 5);
  EXPECT_FLOAT_EQ(NodeAt(3).mX, Snap(0).mX);
  EXPECT_FLOAT_EQ(NodeAt(3).mY, Snap(0).mY);
  EXPECT_EQ(host.CountSound("once LOC_4_SNAP"), 2);
  // The segment of the node starts where it stands.
  EXPECT_FLOAT_EQ(host.Find("stringAngle3")->GetWorldOrigin().mX, Snap(0).mX);
}

TEST_F(StringTest, GrabTakesTheNodeDrawnOnTopAndNodeZeroAlways) {
  EnterString();
  // Nodes 3, 5 and 0 on one spot: node 0 (layer 20) is taken; without it
  // node 5 (layer 11) over node 3 (layer 7).
  std::vector<ScenePoint> points = Column();
  points[3] = points[5] = points[0] = ScenePoint(650, 700);
  Lay(points);
  host.Tick();
  host.MouseDown(660, 700);
  EXPECT_EQ(game->GetDragged(), 0);
  host.MouseMove(300, 100);
  host.MouseUp(300, 100);
  host.MouseDown(660, 700);
  EXPECT_EQ(game->GetDragged(), 5);
  host.MouseUp(660, 700);
  // Farther than 50 px from every node nothing is taken.
  host.MouseDown(500, 700);
  EXPECT_EQ(game->GetDragged(), -1);
}

TEST_F(StringTest, NeverWonWhileANodeIsHeld) {
  EnterString();
  std::vector<ScenePoint> points = Loop(0, 1);
  points[4] = ScenePoint(800, 650);
  Lay(points);
  host.Tick();
  host.MouseDown(800, 650);
  ASSERT_EQ(game->GetDragged(), 4);
  const ScenePoint target = Snap(StringMiniGame::kCycle[4]);
  host.MouseMove(target.mX, target.mY);
  host.Tick(5);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.MouseUp(target.mX, target.mY);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // Won by play: no node is laid afterwards.
  EXPECT_EQ(game->GetSolutionStep(), -1);
}

TEST_F(StringTest, ScatterKeepsNodesApartOnTheRightHalfOfTheArea) {
  for (uint32_t seed : {1u, 77u, 123456u}) {
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::StringFixture());
    ASSERT_TRUE(fresh.Enter("mg_string_fixture"));
    std::vector<ScenePoint> at;
    for (int k = 0; k < kNodes; ++k) at.push_back(fresh.Find(FormatString("node%d", k))->GetWorldOrigin());
    for (int k = 0; k < kNodes; ++k) {
      EXPECT_GE(at[k].mX, 650) << seed;
      EXPECT_LT(at[k].mX, 900) << seed;
      EXPECT_GT(at[k].mY, 384 - 250) << seed;
      EXPECT_LT(at[k].mY, 384 + 250) << seed;
      for (int j = 0; j < k; ++j)
        EXPECT_TRUE(std::fabs(at[j].mX - at[k].mX) >= 50 || std::fabs(at[j].mY - at[k].mY) >= 50)
            << "seed " << seed << ": node " << k << " at " << at[k].mX << "," << at[k].mY << ", node " << j << " at "
            << at[j].mX << "," << at[j].mY;
    }
  }
}

TEST_F(StringTest, TinyScatterAreaEndsTheScatter) {
  mgtest::MiniGameFixture fixture = mgtest::StringFixture();
  const std::string wide = "quad=\"-250;-250;250;-250;250;250;-250;250\"";
  const size_t at = fixture.sceneXml.find(wide);
  ASSERT_NE(at, std::string::npos);
  fixture.sceneXml.replace(at, wide.size(), "quad=\"-2;-2;2;-2;2;2;-2;2\"");
  EnterString(fixture);
  // Every node was made, all of them within the area's reach.
  for (int k = 0; k < kNodes; ++k) {
    ASSERT_NE(Node(k), nullptr) << k;
    EXPECT_NEAR(NodeAt(k).mX, 651, 1.5) << k;
    EXPECT_NEAR(NodeAt(k).mY, 384, 1.5) << k;
  }
  std::string why;
  EXPECT_TRUE(mgtest::SolveString(host, &why)) << why;
}

TEST_F(StringTest, SavedPositionsRestoreUpToTheFirstMissingOrUnreadableOne) {
  const struct {
    const char* name;
    const char* x1;
    const char* y1;
    int restored;  // nodes 0 .. restored - 1 take their saved place
  } cases[] = {{"all readable", "710", "200", 3}, {"x missing", nullptr, "200", 1}, {"y missing", "710", nullptr, 1},
               {"x nan", "nan", "200", 1},         {"y inf", "710", "inf", 1},      {"x no number", "abc", "200", 1}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.SetSeeds({5, 1, 1});
    fresh.Install(mgtest::StringFixture());
    ASSERT_TRUE(fresh.Enter("mg_string_fixture"));
    fresh.Tick();
    SceneObject* g = fresh.Game();
    g->SetProperty("_fPosX0", "705.5");
    g->SetProperty("_fPosY0", "150");
    if (c.x1 != nullptr) g->SetProperty("_fPosX1", c.x1);
    if (c.y1 != nullptr) g->SetProperty("_fPosY1", c.y1);
    g->SetProperty("_fPosX2", "720");
    g->SetProperty("_fPosY2", "250");
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    const float saved[3][2] = {{705.5f, 150}, {710, 200}, {720, 250}};
    for (int k = 0; k < 3; ++k) {
      const ScenePoint p = fresh.Find(FormatString("node%d", k))->GetWorldOrigin();
      const bool onSaved = p.mX == saved[k][0] && p.mY == saved[k][1];
      EXPECT_EQ(onSaved, k < c.restored) << c.name << " node " << k;
      EXPECT_TRUE(std::isfinite(p.mX) && std::isfinite(p.mY)) << c.name;
    }
  }
}

TEST_F(StringTest, DroppedNodesSurviveLeavingAndReloading) {
  // Leaving and a quit and continue both keep the nodes as dropped.
  const struct {
    const char* name;
    bool (mgtest::MiniGameHost::*again)();
  } cases[] = {{"leave and return", &mgtest::MiniGameHost::ReEnter},
               {"save and reload", &mgtest::MiniGameHost::SaveAndReload}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.SetSeeds({9, 1, 1});
    fresh.Install(mgtest::StringFixture());
    ASSERT_TRUE(fresh.Enter("mg_string_fixture"));
    fresh.Tick();
    auto* g = dynamic_cast<StringMiniGame*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    auto at = [&](int k) { return fresh.Find(FormatString("node%d", k))->GetWorldOrigin(); };
    // Seven nodes from the first scatter onto seven snaps, the last one
    // dropped 5 px off its snap.
    std::vector<bool> moved(kNodes, false);
    for (int s = 0; s < 7; ++s) {
      int k = 0;
      while (moved[k]) ++k;
      fresh.MouseDown(at(k).mX, at(k).mY);
      const int held = g->GetDragged();
      ASSERT_GE(held, 0) << c.name;
      ASSERT_FALSE(moved[held]) << c.name;
      const ScenePoint snap = fresh.Find(FormatString("snap%d", s))->GetWorldOrigin();
      fresh.MouseMove(snap.mX + 5, snap.mY);
      fresh.MouseUp(snap.mX + 5, snap.mY);
      moved[held] = true;
    }
    fresh.Tick();
    std::vector<ScenePoint> before;
    for (int k = 0; k < kNodes; ++k) before.push_back(at(k));
    ASSERT_TRUE((fresh.*c.again)()) << c.name;
    fresh.Tick();
    for (int k = 0; k < kNodes; ++k) {
      EXPECT_NEAR(at(k).mX, before[k].mX, 0.001) << c.name << " node " << k;
      EXPECT_NEAR(at(k).mY, before[k].mY, 0.001) << c.name << " node " << k;
    }
  }
}

TEST_F(StringTest, SkipEasesTheUnsolvedNodesOntoTheSolutionOneByOne) {
  EnterString();
  // Nodes 0 and 1 already lie on their snaps of the forward loop.
  std::vector<ScenePoint> points;
  for (int k = 0; k < kNodes; ++k) points.push_back(ScenePoint(700 + (k % 2) * 100, 150 + 50 * k));
  points[0] = Snap(StringMiniGame::kCycle[0]);
  points[1] = Snap(StringMiniGame::kCycle[1]);
  Lay(points);
  host.Tick();
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  std::vector<int> steps;
  for (int tick = 0; tick < 8 * StringMiniGame::kSolutionTicks + 10; ++tick) {
    host.Tick();
    if (game->GetSolutionStep() >= 0 && (steps.empty() || steps.back() != game->GetSolutionStep()))
      steps.push_back(game->GetSolutionStep());
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  for (int k = 0; k < kNodes; ++k) {
    EXPECT_NEAR(NodeAt(k).mX, Snap(StringMiniGame::kCycle[k]).mX, 0.01) << k;
    EXPECT_NEAR(NodeAt(k).mY, Snap(StringMiniGame::kCycle[k]).mY, 0.01) << k;
  }
}

// Left at once after the skip, or once it finished: the next visit shows
// the beads and the string laid on the solution, not the bare board.
TEST_F(StringTest, ASkippedBoardComesBackWithItsStringAndBeads) {
  for (const bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "left once finished" : "left at once");
    mgtest::MiniGameHost fresh;
    fresh.Install(mgtest::StringFixture());
    ASSERT_TRUE(fresh.Enter("mg_string_fixture"));
    fresh.Tick();
    fresh.PressButton("btn_skip");
    ASSERT_EQ(fresh.Status(), kMiniGameWon);
    if (waited) {
      ASSERT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameFinished; }, 3000));
    }
    ASSERT_TRUE(fresh.ReEnter());
    fresh.Tick();
    for (int k = 0; k < kNodes; ++k) {
      const SceneObject* node = fresh.Find(FormatString("node%d", k));
      const SceneObject* piece = fresh.Find(FormatString("stringAngle%d", k));
      ASSERT_NE(node, nullptr);
      ASSERT_NE(piece, nullptr);
      EXPECT_TRUE(node->IsEffectivelyVisible()) << "bead " << k;
      EXPECT_TRUE(piece->IsEffectivelyVisible()) << "string piece " << k;
      const ScenePoint snap = fresh.Find(FormatString("snap%d", StringMiniGame::kCycle[k]))->GetWorldOrigin();
      EXPECT_NEAR(node->GetWorldOrigin().mX, snap.mX, 0.01) << k;
      EXPECT_NEAR(node->GetWorldOrigin().mY, snap.mY, 0.01) << k;
    }
  }
}

// A board won by play, in an order other than the skip's (turned, or
// started elsewhere), is left, visited again and saved, then read back
// twice: the beads stand where the player left them.
TEST_F(StringTest, ABoardWonByPlayComesBackAsThePlayerLaidIt) {
  const struct {
    const char* name;
    int start;
    int direction;
  } cases[] = {{"turned, from 3", 3, -1}, {"forward, from 6", 6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mgtest::MiniGameHost fresh;
    auto* g = EnterFreshFixture(fresh);
    ASSERT_NE(g, nullptr);
    const auto at = [&](int k) { return fresh.Find(FormatString("node%d", k))->GetWorldOrigin(); };
    std::vector<ScenePoint> laid;
    for (int k = 0; k < kNodes; ++k)
      laid.push_back(fresh.Find(FormatString("snap%d", StringMiniGame::kCycle[((c.start + c.direction * k) % kNodes +
                                                                                 kNodes) % kNodes]))
                         ->GetWorldOrigin());
    // Nine beads laid, the last one off the board's circle: the player
    // carries it home and so wins.
    for (int k = 0; k < kNodes; ++k) {
      const ScenePoint p = k == kNodes - 1 ? ScenePoint(800, 650) : laid[k];
      g->SetProperty(FormatString("_fPosX%d", k), FormatString("%f", p.mX));
      g->SetProperty(FormatString("_fPosY%d", k), FormatString("%f", p.mY));
    }
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    fresh.Tick();
    ASSERT_EQ(fresh.Status(), kMiniGameActive);
    const ScenePoint last = at(kNodes - 1);
    fresh.MouseDown(last.mX, last.mY);
    fresh.MouseMove(laid[kNodes - 1].mX, laid[kNodes - 1].mY);
    fresh.MouseUp(laid[kNodes - 1].mX, laid[kNodes - 1].mY);
    fresh.Tick();
    ASSERT_EQ(fresh.Status(), kMiniGameWon);
    ASSERT_TRUE(fresh.ReEnter());
    fresh.Tick();
    for (const char* visit : {"saved and read back", "saved and read back again"}) {
      ASSERT_TRUE(fresh.SaveAndReload()) << visit;
      fresh.Tick();
      EXPECT_NE(fresh.Status(), kMiniGameActive) << visit;
      for (int k = 0; k < kNodes; ++k) {
        EXPECT_NEAR(at(k).mX, laid[k].mX, 0.01) << visit << ", bead " << k;
        EXPECT_NEAR(at(k).mY, laid[k].mY, 0.01) << visit << ", bead " << k;
      }
    }
  }
}

TEST_F(StringTest, SolverWinsOnBothWindowSizes) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::StringFixture());
    ASSERT_TRUE(fresh.Enter("mg_string_fixture"));
    std::string why;
    EXPECT_TRUE(mgtest::SolveString(fresh, &why)) << width << ": " << why;
  }
}

}  // namespace
}  // namespace Orvo
