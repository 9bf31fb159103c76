// The spider: a first visit deals from our shuffle, and so does a load
// whose "ceil" values are no arrangement of the seven cells, gems taking
// their cells' angle and scale; a board left, saved or read by a new run
// comes back with every gem in the cell it was left on and the darkened
// cells dark; a
// modal hide and show putting the gems where "ceil" says (a "ceil" outside
// 0..6 leaving the gem in the cell it was dealt into); clicks and moves
// ignored during a glide; a gem more than 1 px off its cell not counting;
// the cells darkened by the win and lit in turn once per run at double
// speed; the solver, a skip whose gems stay in their cells, and a reload;
// a skipped board left that comes back solved.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/boards/SpiderMiniGame.h"
#include "minigames/common/RandomSources.h"
#include "minigames/common/RunWideValues.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/mgboards/BoardsTestSupport.h"

namespace Orvo {
namespace {

// The number n of the gem s<n> dealt into each cell, from the shuffle seed.
std::array<int, 7> GemsDealtFrom(uint32_t crtSeed) {
  const MiniGameSeeds kept = GetMiniGameSeeds();
  SeedCrtRandom(crtSeed);
  std::array<int, 7> order = {1, 2, 3, 4, 5, 6, 7};
  CrtShuffle(std::span<int>(order));
  SetMiniGameSeeds(kept);
  return order;
}

mgtest::MiniGameFixture ModalSpider() {
  mgtest::MiniGameFixture f = mgtest::SpiderFixture();
  const std::string from = "game_type=\"game_spider\"";
  f.sceneXml.replace(f.sceneXml.find(from), from.size(), from + " _bModal=\"1\"");
  return f;
}

class SpiderTest : public mgtest::ActiveGameTest<SpiderMiniGame> {
 protected:
  void SetUp() override { ResetMiniGameRunValues(); }
  void TearDown() override { ResetMiniGameRunValues(); }
  void Enter(uint32_t crtSeed = 5, const mgtest::MiniGameFixture& fixture = mgtest::SpiderFixture()) {
    host.SetSeeds({1, 1, crtSeed});
    EnterActive(fixture);
  }
  SceneObject* Gem(int n) { return host.Find(FormatString("s%d", n)); }
  SceneObject* Cell(int n) { return host.Find(FormatString("c%d", n)); }
  const ScenePoint& At(const SceneObject* o) { return o->mCombinedTransform.mPosition; }
  // Clicks the centre of the zone of entry k (where that gem's cell is).
  void ClickEntry(int k) {
    const ScenePoint at = mgtest::MiniGameHost::CentreOf(*host.Find(FormatString("zone%d", k + 1)));
    host.Click(at.mX, at.mY);
  }
  int EntryOf(int n) {
    for (int k = 0; k < 7; ++k)
      if (game->GetGem(k) == Gem(n)) return k;
    return -1;
  }
  // The gem standing on cell k + 1, 0 when none.
  int GemOnCell(int k) {
    for (int n = 1; n <= 7; ++n)
      if (At(Gem(n)).Equals(At(Cell(k + 1)))) return n;
    return 0;
  }
};

TEST_F(SpiderTest, AFirstVisitAndCeilValuesOfNoArrangementAreDealtAnew) {
  Enter(5);
  const std::array<int, 7> dealt = GemsDealtFrom(5);
  for (int k = 0; k < 7; ++k) {
    SceneObject* gem = Gem(dealt[k]);
    EXPECT_EQ(game->GetGem(k), gem);
    EXPECT_TRUE(At(gem).Equals(At(Cell(k + 1)))) << k;
    EXPECT_EQ(GetProperty(*gem, "ceil"), FormatString("%d", k));
    EXPECT_FLOAT_EQ(gem->mCombinedTransform.mAngle, Cell(k + 1)->mCombinedTransform.mAngle) << k;
    EXPECT_FLOAT_EQ(gem->mCombinedTransform.mScale.mX, k == 3 ? 1.2f : 1.0f);
    EXPECT_TRUE(At(host.Find(FormatString("zone%d", k + 1))).Equals(At(Cell(k + 1))));
  }
  // Saved values that say otherwise are dealt over on the next visit.
  for (int n = 1; n <= 7; ++n) Gem(n)->SetProperty("ceil", "0");
  host.SetSeeds({1, 1, 999});
  ASSERT_TRUE(host.ReEnter());
  Bind();
  const std::array<int, 7> again = GemsDealtFrom(999);
  for (int k = 0; k < 7; ++k) {
    EXPECT_TRUE(At(Gem(again[k])).Equals(At(Cell(k + 1)))) << k;
    EXPECT_EQ(GetProperty(*Gem(again[k]), "ceil"), FormatString("%d", k));
  }
}

// Two exchanges, the second still gliding: leaving, saving and a new run
// reading the file (another shuffle seed each time) bring every gem back to
// the cell it was left on, the gliding ones landed, the cells the exchanges
// darkened dark; then the game is won by play.
TEST_F(SpiderTest, TheBoardComesBackAsItWasLeft) {
  Enter();
  ClickEntry(0);
  ClickEntry(4);
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsMoving(); }, 200));
  ClickEntry(1);
  ClickEntry(2);
  host.Tick(3);
  ASSERT_TRUE(game->IsMoving());
  std::array<std::string, 8> cellOf{};
  std::array<bool, 8> lit{};
  for (int n = 1; n <= 7; ++n) {
    cellOf[n] = GetProperty(*Gem(n), "ceil");
    lit[n] = Cell(n)->IsEffectivelyVisible();
  }
  ASSERT_EQ(std::count(lit.begin() + 1, lit.end(), false), 4);
  const uint32_t seeds[] = {777, 778, 779};
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass == 0 ? "left" : pass == 1 ? "saved and read back" : "read by a new run");
    if (pass < 2) {
      host.SetSeeds({1, 1, seeds[pass]});
      ASSERT_TRUE(pass == 0 ? host.ReEnter() : host.SaveAndReload());
    } else {
      host.SaveGame();
      host.SetSeeds({1, 1, seeds[pass]});
      ResetMiniGameRunValues();
      host.LoadProgress();
      ASSERT_TRUE(host.Enter(mgtest::SpiderFixture().name));
    }
    Bind();
    host.Tick(30);
    EXPECT_FALSE(game->IsMoving());
    for (int n = 1; n <= 7; ++n) {
      EXPECT_EQ(GetProperty(*Gem(n), "ceil"), cellOf[n]) << "s" << n;
      const int k = std::stoi(cellOf[n]);
      EXPECT_EQ(game->GetGem(k), Gem(n)) << "s" << n;
      EXPECT_TRUE(At(Gem(n)).Equals(At(Cell(k + 1)))) << "s" << n;
      EXPECT_FLOAT_EQ(Gem(n)->mCombinedTransform.mAngle, Cell(k + 1)->mCombinedTransform.mAngle) << "s" << n;
      EXPECT_TRUE(At(host.Find(FormatString("zone%d", k + 1))).Equals(At(Cell(k + 1)))) << k;
      EXPECT_EQ(Cell(n)->IsEffectivelyVisible(), lit[n]) << "c" << n;
    }
  }
  std::string why;
  EXPECT_TRUE(mgtest::SolveSpider(host, &why)) << why;
}

TEST_F(SpiderTest, ExchangeGlidesBothGemsAndIgnoresInputOnTheWay) {
  Enter();
  ClickEntry(0);
  EXPECT_EQ(game->GetSelected(), game->GetGem(0));
  EXPECT_TRUE(dynamic_cast<SceneGameObject*>(game->GetGem(0))->mPulse);
  host.ClearSounds();
  ClickEntry(4);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once 1_START_GEMS_SWAP"});
  EXPECT_TRUE(game->IsMoving());
  EXPECT_EQ(GetProperty(*game->GetGem(0), "ceil"), "4");
  EXPECT_EQ(GetProperty(*game->GetGem(4), "ceil"), "0");
  EXPECT_FALSE(Cell(1)->IsEffectivelyVisible());
  EXPECT_FALSE(Cell(5)->IsEffectivelyVisible());
  // Zones trade places at once: each stays with its gem's new cell.
  EXPECT_TRUE(At(host.Find("zone1")).Equals(At(Cell(5))));
  // Upright and unscaled on the way.
  EXPECT_FLOAT_EQ(game->GetGem(0)->mCombinedTransform.mAngle, 0.0f);
  host.Tick(5);
  // A click and a move during the glide change nothing.
  ClickEntry(2);
  EXPECT_EQ(game->GetSelected(), nullptr);
  const ScenePoint zone3 = mgtest::MiniGameHost::CentreOf(*host.Find("zone3"));
  host.MouseMove(zone3.mX, zone3.mY);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(game->GetGem(2))->mHighlight);
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsMoving(); }, 200));
  EXPECT_TRUE(At(game->GetGem(0)).Equals(At(Cell(5))) || At(game->GetGem(0)).Distance(At(Cell(5))) < 0.02f);
  host.Tick();
  EXPECT_FLOAT_EQ(game->GetGem(0)->mCombinedTransform.mAngle, Cell(5)->mCombinedTransform.mAngle);
  // Now the move highlights.
  host.MouseMove(zone3.mX, zone3.mY);
  EXPECT_TRUE(dynamic_cast<SceneGameObject*>(game->GetGem(2))->mHighlight);
}

TEST_F(SpiderTest, ModalHideAndShowPutsGemsWhereCeilSaysAndNeverBeyondTheCells) {
  Enter(5, ModalSpider());
  ClickEntry(1);
  ClickEntry(6);
  host.Tick(3);
  ASSERT_TRUE(game->IsMoving());
  game->SetVisible(false);
  EXPECT_FALSE(game->IsMoving());
  game->SetVisible(true);
  EXPECT_TRUE(At(game->GetGem(1)).Equals(At(Cell(7))));
  EXPECT_TRUE(At(game->GetGem(6)).Equals(At(Cell(2))));
  host.Tick(30);
  EXPECT_TRUE(At(game->GetGem(1)).Equals(At(Cell(7))));

  // A "ceil" that names no cell: the gem goes to the cell it was dealt into.
  for (const char* bad : {"7", "-1", "2147483648", "two"}) {
    game->SetVisible(false);
    game->GetGem(1)->SetProperty("ceil", bad);
    game->SetVisible(true);
    EXPECT_TRUE(At(game->GetGem(1)).Equals(At(Cell(2)))) << bad;
    EXPECT_TRUE(At(game->GetGem(6)).Equals(At(Cell(2)))) << bad;
  }
}

TEST_F(SpiderTest, GemMoreThanOnePixelOffItsCellDoesNotCount) {
  Enter();
  for (int n = 1; n <= 7; ++n) Gem(n)->PlaceAt(At(Cell(n)));
  EXPECT_TRUE(game->IsWon());
  Gem(3)->PlaceAt(ScenePoint(At(Cell(3)).mX + 1.0f, At(Cell(3)).mY - 1.0f));
  EXPECT_TRUE(game->IsWon());
  Gem(3)->PlaceAt(ScenePoint(At(Cell(3)).mX, At(Cell(3)).mY + 1.5f));
  EXPECT_FALSE(game->IsWon());
}

TEST_F(SpiderTest, CellsLightInTurnOncePerRunAndTheWonGameRunsItsTimersTwiceAsFast) {
  Enter();
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  // The win darkens every cell, so the display lights one at a time.
  for (int n = 1; n <= 7; ++n) EXPECT_FALSE(Cell(n)->IsEffectivelyVisible()) << n;
  const int64_t wonAt = host.TicksRun();
  std::vector<int> litOrder;
  while (host.Status() == kMiniGameWon && host.TicksRun() < wonAt + 400) {
    host.Tick();
    int lit = 0;
    int count = 0;
    for (int n = 1; n <= 7; ++n)
      if (Cell(n)->IsEffectivelyVisible()) lit = n, ++count;
    EXPECT_LE(count, 1);
    if (lit != 0 && (litOrder.empty() || litOrder.back() != lit)) litOrder.push_back(lit);
  }
  EXPECT_EQ(litOrder, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // The 3000 ms of win time pass in 150 ticks.
  EXPECT_EQ(host.Status(), kMiniGameFinished);
  EXPECT_LE(host.TicksRun() - wonAt, 160);
  for (int n = 1; n <= 7; ++n) EXPECT_FALSE(Cell(n)->IsEffectivelyVisible());

  // A second game won in the same run lights nothing.
  mgtest::MiniGameHost second;
  second.Install(mgtest::SpiderFixture());
  ASSERT_TRUE(second.Enter("mg_spider_fixture"));
  second.Tick();
  second.PressButton("btn_skip");
  for (int t = 0; t < 200; ++t) {
    second.Tick();
    for (int n = 1; n <= 7; ++n) ASSERT_FALSE(second.Find(FormatString("c%d", n))->IsEffectivelyVisible()) << t;
  }
}

TEST_F(SpiderTest, SolverWinsAndASkipLeavesEveryGemInItsCell) {
  Enter();
  std::string why;
  EXPECT_TRUE(mgtest::SolveSpider(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));

  mgtest::MiniGameHost skipped;
  skipped.SetSeeds({1, 1, 5});
  skipped.Install(mgtest::SpiderFixture());
  ASSERT_TRUE(skipped.Enter("mg_spider_fixture"));
  skipped.Tick();
  auto* spider = dynamic_cast<SpiderMiniGame*>(skipped.Game());
  // An exchange under way when the skip comes.
  const ScenePoint a = mgtest::MiniGameHost::CentreOf(*skipped.Find("zone1"));
  const ScenePoint b = mgtest::MiniGameHost::CentreOf(*skipped.Find("zone2"));
  skipped.Click(a.mX, a.mY);
  skipped.Click(b.mX, b.mY);
  skipped.Tick(3);
  skipped.PressButton("btn_skip");
  ASSERT_EQ(skipped.Status(), kMiniGameWon);
  // Finished, and long after, every gem still rests in its own cell with
  // its cell's angle and scale.
  ASSERT_TRUE(skipped.RunUntil([&] { return skipped.Status() == kMiniGameFinished; }, 400));
  skipped.Tick(100);
  for (int n = 1; n <= 7; ++n) {
    const SceneObject* gem = skipped.Find(FormatString("s%d", n));
    const SceneObject* cell = skipped.Find(FormatString("c%d", n));
    EXPECT_TRUE(gem->mCombinedTransform.mPosition.Equals(cell->mCombinedTransform.mPosition)) << n;
    EXPECT_FLOAT_EQ(gem->mCombinedTransform.mAngle, cell->mCombinedTransform.mAngle) << n;
    EXPECT_FLOAT_EQ(gem->mCombinedTransform.mScale.mY, n == 4 ? 1.2f : 1.0f) << n;
  }
  EXPECT_FALSE(spider->IsMoving());
  // A reload keeps the status.
  ASSERT_TRUE(skipped.SaveAndReload());
  EXPECT_EQ(skipped.Status(), kMiniGameFinished);
}

// A game skipped in the middle of an exchange (two cells dark) and left at
// once, or left once finished, comes back with every gem resting in its
// own cell and every cell dark, as the win left them.
TEST_F(SpiderTest, SkippedAndLeftComesBackSolvedAndDark) {
  Enter();
  ClickEntry(0);
  ClickEntry(1);
  host.Tick(3);
  ASSERT_TRUE(game->IsMoving());
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 400));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    host.Tick(200);
    for (int n = 1; n <= 7; ++n) {
      EXPECT_TRUE(At(Gem(n)).Equals(At(Cell(n)))) << "s" << n << ", left while " << left;
      EXPECT_FLOAT_EQ(Gem(n)->mCombinedTransform.mAngle, Cell(n)->mCombinedTransform.mAngle) << n;
      EXPECT_FLOAT_EQ(Gem(n)->mCombinedTransform.mScale.mY, Cell(n)->mCombinedTransform.mScale.mY) << n;
      EXPECT_FALSE(Cell(n)->IsEffectivelyVisible()) << "c" << n << ", left while " << left;
    }
    EXPECT_FALSE(game->IsMoving());
  }
}

}  // namespace
}  // namespace Orvo
