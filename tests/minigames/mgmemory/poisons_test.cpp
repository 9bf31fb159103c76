// The poisons: two covers of a pair take both flasks away, two of different
// pairs close again; nothing is clicked or highlighted while a flask or a
// cover fades, an open cover takes no click; played to a win, skipped (a
// try judged after the skip comes back judged when left), and restored
// from "_bMyShow", whatever its values.

#include <gtest/gtest.h>

#include <string>

#include "core/util/Format.h"
#include "minigames/memory/PoisonsMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class PoisonsTest : public mgtest::ActiveGameTest<PoisonsMiniGame> {
 protected:
  void EnterPoisons() { EnterActive(mgtest::PoisonsFixture()); }
  SceneObject* Flask(int i) { return host.Find(FormatString("poison%d", i)); }
  SceneObject* Cover(int i) { return host.Find(FormatString("poisonCover%d", i)); }
  bool AnyFading() {
    for (int i = 0; i < 16; ++i)
      if (Flask(i)->mCurrentEffect != nullptr || Cover(i)->mCurrentEffect != nullptr) return true;
    return false;
  }
  // The opened cover's fade, the judging on the tick after, and the fades
  // the judging started.
  void Settle() {
    host.RunUntil([&] { return !AnyFading(); }, 500);
    host.Tick(2);
    host.RunUntil([&] { return !AnyFading(); }, 500);
    host.Tick();
  }
  void Open(int i) {
    ASSERT_TRUE(host.ClickObject(FormatString("poisonCover%d", i)));
    Settle();
  }
  // One character a flask: 'F' standing under its cover, 'o' standing
  // uncovered, '.' gone.
  std::string Board() {
    std::string board;
    for (int i = 0; i < 16; ++i) {
      if (!Flask(i)->IsEffectivelyVisible()) {
        board += '.';
      } else {
        board += Cover(i)->IsEffectivelyVisible() ? 'F' : 'o';
      }
    }
    return board;
  }

};

TEST_F(PoisonsTest, CoversSitOverTheirFlasks) {
  EnterPoisons();
  for (int i = 0; i < 16; ++i) {
    const ScenePoint flask = mgtest::MiniGameHost::CentreOf(*Flask(i));
    const ScenePoint cover = mgtest::MiniGameHost::CentreOf(*Cover(i));
    EXPECT_NEAR(flask.mX, cover.mX, 0.5) << i;
    EXPECT_NEAR(flask.mY, cover.mY, 0.5) << i;
  }
  EXPECT_EQ(Board(), "FFFFFFFFFFFFFFFF");
}

TEST_F(PoisonsTest, PairGoesAndOtherPairsCloseAgain) {
  EnterPoisons();
  Open(6);
  EXPECT_EQ(game->GetFirstOpen(), 6);
  Open(7);
  EXPECT_EQ(Board(), "FFFFFF..FFFFFFFF");
  EXPECT_EQ(GetProperty(*Flask(6), "_bMyShow"), "0");
  EXPECT_EQ(GetProperty(*Flask(7), "_bMyShow"), "0");
  EXPECT_EQ(game->GetFirstOpen(), -1);

  // 8 and 9 are a pair, 9 and 10 are not: the last two covers fade back in.
  Open(9);
  EXPECT_EQ(Board(), "FFFFFF..FoFFFFFF");
  Open(10);
  EXPECT_EQ(Board(), "FFFFFF..FFFFFFFF");
  EXPECT_EQ(game->GetFirstOpen(), -1);
  EXPECT_EQ(GetProperty(*Flask(9), "_bMyShow"), "");
}

TEST_F(PoisonsTest, NothingTakesInputWhileAnythingFades) {
  EnterPoisons();
  auto* cover3 = dynamic_cast<SceneGameObject*>(Cover(3));
  ASSERT_NE(cover3, nullptr);
  const ScenePoint at3 = mgtest::MiniGameHost::CentreOf(*Cover(3));
  ASSERT_TRUE(host.ClickObject("poisonCover0"));
  host.Tick();
  ASSERT_TRUE(game->IsBusy());
  host.MouseMove(at3.mX, at3.mY);
  EXPECT_FALSE(cover3->mHighlight);
  host.Click(at3.mX, at3.mY);
  EXPECT_EQ(Cover(3)->mCurrentEffect, nullptr);
  Settle();
  EXPECT_EQ(Board(), "oFFFFFFFFFFFFFFF");

  // The same while the flasks of a found pair fade out.
  ASSERT_TRUE(host.ClickObject("poisonCover1"));
  ASSERT_TRUE(host.RunUntil([&] { return Flask(0)->mCurrentEffect != nullptr; }, 100));
  host.Tick();
  host.Click(at3.mX, at3.mY);
  Settle();
  EXPECT_EQ(Board(), "..FFFFFFFFFFFFFF");
  host.MouseMove(at3.mX, at3.mY);
  EXPECT_TRUE(cover3->mHighlight);
}

TEST_F(PoisonsTest, OpenCoverTakesNoClick) {
  EnterPoisons();
  Open(4);
  Open(4);
  EXPECT_EQ(game->GetFirstOpen(), 4);
  EXPECT_EQ(Board(), "FFFFoFFFFFFFFFFF");
  Open(5);
  EXPECT_EQ(Board(), "FFFF..FFFFFFFFFF");
}

TEST_F(PoisonsTest, SolverWinsAndSkipWins) {
  EnterPoisons();
  Open(2);  // a cover left open: the solver's first try closes it again
  std::string why;
  ASSERT_TRUE(mgtest::SolvePoisons(host, &why)) << why;
  EXPECT_EQ(Board(), "................");

  mgtest::MiniGameHost other;
  other.Install(mgtest::PoisonsFixture());
  ASSERT_TRUE(other.Enter("mg_poisons_fixture"));
  other.Tick();
  other.PressButton("btn_skip");
  EXPECT_EQ(other.Status(), kMiniGameWon);
  EXPECT_TRUE(other.RunUntil([&] { return other.Status() == kMiniGameFinished; }, 400));
}

TEST_F(PoisonsTest, FoundPairsComeBackGoneAfterSaving) {
  EnterPoisons();
  Open(0);
  Open(1);
  Open(12);  // a try in progress is not kept
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(Board(), "..FFFFFFFFFFFFFF");
  EXPECT_EQ(game->GetFirstOpen(), -1);
  host.Tick();
  Open(13);
  Open(12);
  EXPECT_EQ(Board(), "..FFFFFFFFFF..FF");
}

// A skip while the second cover of a try still fades: the try is judged
// once the fade ends. Left at once, a pair comes back found, anything else
// in play, as the skip that stayed ends.
TEST_F(PoisonsTest, SkippedWhileATryIsJudgedComesBackAsTheJudgingEnds) {
  const struct {
    int first, second;
    const char* board;
  } cases[] = {{6, 7, "FFFFFF..FFFFFFFF"}, {7, 8, "FFFFFFFFFFFFFFFF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    for (bool leave : {false, true}) {
      mgtest::MiniGameHost fresh;
      fresh.Install(mgtest::PoisonsFixture());
      ASSERT_TRUE(fresh.Enter("mg_poisons_fixture"));
      fresh.Tick();
      ASSERT_TRUE(fresh.ClickObject(FormatString("poisonCover%d", c.first)));
      fresh.Tick(40);
      ASSERT_TRUE(fresh.ClickObject(FormatString("poisonCover%d", c.second)));
      fresh.Tick();
      fresh.PressButton("btn_skip");
      if (leave) {
        ASSERT_TRUE(fresh.ReEnter());
      }
      EXPECT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameFinished; }, 400));
      std::string flasks;
      // Own flags: the finished game itself fades out.
      for (int i = 0; i < 16; ++i) flasks += fresh.Find(FormatString("poison%d", i))->mBaseTransform.mVisible ? 'F' : '.';
      EXPECT_EQ(flasks, c.board) << (leave ? "left" : "stayed");
    }
  }
}

// Each pair restores found only when both its flasks say "0"; every other
// pair, whatever its values, restores in play with flasks and covers shown.
TEST_F(PoisonsTest, SavedShowFlagsAlwaysRestoreAPlayableBoard) {
  const struct {
    const char* first;
    const char* second;
    const char* board;
  } cases[] = {
      {"0", "0", "..FFFFFFFFFFFFFF"}, {"1", "1", "FFFFFFFFFFFFFFFF"}, {"", "", "FFFFFFFFFFFFFFFF"},
      {"0", "1", "FFFFFFFFFFFFFFFF"}, {"0", "", "FFFFFFFFFFFFFFFF"},  {"x", "0", "FFFFFFFFFFFFFFFF"},
      {"00", "0", "FFFFFFFFFFFFFFFF"},
  };
  EnterPoisons();
  for (const auto& c : cases) {
    Flask(0)->SetProperty("_bMyShow", c.first);
    Flask(1)->SetProperty("_bMyShow", c.second);
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(Board(), c.board) << '"' << c.first << "\" \"" << c.second << '"';
    host.Tick();
    Open(0);
    Open(1);
    EXPECT_EQ(Board().substr(0, 2), "..") << '"' << c.first << "\" \"" << c.second << '"';
  }
}

}  // namespace
}  // namespace Orvo
