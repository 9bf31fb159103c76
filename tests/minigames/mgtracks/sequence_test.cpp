// The chain on twelve places: the stages carried by two clicks onto free
// places (a drop farther than 30 px of the game's space from every free
// spot keeps the stage carried, whatever the game's scale; picking a stage frees its place), the winning run and the runs
// that stop at the water calabash or the statue, the reset 100 ticks after
// the water, the skull and the birds went still, the skip that places the
// stages without a run (and stops one under way) as a visit after it finds
// them, a stage carried at a save put back where it was taken, and the
// restore of a stage saved on a place that is no free place.

#include <gtest/gtest.h>

#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/tracks/SequenceMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/SceneText.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/fixtures/tracks/ChainSceneText.h"

namespace Orvo {
namespace {

using Seq = SequenceMiniGame;

class SequenceTest : public mgtest::ActiveGameTest<SequenceMiniGame> {
 protected:
  // A window of the screen's own size: a pixel of the screen is one of the
  // game's.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  ScenePoint Spot(int p) { return host.Find(FormatString("Position%d", p))->GetWorldOrigin(); }
  ScenePoint At(const char* id) { return host.Find(id)->GetWorldOrigin(); }
  bool Shown(const char* id) { return host.Find(id)->IsEffectivelyVisible(); }
  // Two clicks: on the stage, then at the point; the drop's animation is
  // let settle.
  void Carry(const char* stage, const ScenePoint& to) {
    const ScenePoint from = At(stage);
    host.Click(from.mX, from.mY);
    host.Click(to.mX, to.mY);
    host.RunUntil([&] { return !game->IsRewindPending(); }, 500);
  }
  void ClickBag() {
    const ScenePoint bag = At("meshok_na_polke");
    host.Click(bag.mX, bag.mY);
  }
  // The fixture with the couple statue belonging on another place.
  static mgtest::MiniGameFixture WithCoupleTrueAt(int place) {
    mgtest::MiniGameFixture f = mgtest::SequenceFixture();
    const std::string from = "id=\"CoupleStatue\" texture=\"MG_ELEMENT\" _iTruePosition=\"2\"";
    const size_t at = f.sceneXml.find(from);
    EXPECT_NE(at, std::string::npos);
    f.sceneXml.replace(at, from.size(), FormatString("id=\"CoupleStatue\" texture=\"MG_ELEMENT\" _iTruePosition=\"%d\"", place));
    return f;
  }
};

TEST_F(SequenceTest, RightArrangementRunsEveryElementToTheJawsAndWins) {
  EnterActive(mgtest::SequenceFixture());
  Carry("CoupleStatue", Spot(2));
  Carry("Birds", Spot(5));
  Carry("Statue", Spot(9));
  EXPECT_EQ(host.Status(), kMiniGameActive);
  ClickBag();
  ASSERT_TRUE(game->IsRunning());
  EXPECT_FALSE(Shown("zona_meshok"));
  // The run visits the taken places in order.
  std::vector<int> visited;
  host.RunUntil(
      [&] {
        if (visited.empty() || visited.back() != game->GetChainPosition()) visited.push_back(game->GetChainPosition());
        return host.Status() != kMiniGameActive;
      },
      2000);
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 3, 4, 5, 7, 9, 10}));
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // One free place after Fugu: the second pumpkin; the water and the ball
  // of success.
  EXPECT_TRUE(Shown("Pumpkin1"));
  EXPECT_FALSE(Shown("Pumpkin0"));
  EXPECT_TRUE(Shown("Water0"));
  EXPECT_FALSE(Shown("Water1"));
  EXPECT_TRUE(Shown("Ball1"));
  EXPECT_FALSE(Shown("Ball0"));
}

TEST_F(SequenceTest, StageDroppedFarFromEveryFreeSpotStaysCarriedAndFollowsThePointer) {
  EnterActive(mgtest::SequenceFixture());
  const ScenePoint from = At("Birds");
  host.Click(from.mX, from.mY);
  ASSERT_EQ(game->GetCarried(), 1);
  // Every free spot shows while a stage is carried, the taken ones do not.
  EXPECT_TRUE(Shown("Position6"));  // freed by the birds
  EXPECT_TRUE(Shown("Position1"));
  EXPECT_FALSE(Shown("Position3"));
  // 31 px below free place 5 and far from the others.
  const ScenePoint off(Spot(5).mX, Spot(5).mY + 31);
  host.Click(off.mX, off.mY);
  EXPECT_EQ(game->GetCarried(), 1);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kBirds), -1);
  EXPECT_FLOAT_EQ(At("Birds").mY, off.mY);
  host.MouseMove(300, 600);
  EXPECT_FLOAT_EQ(At("Birds").mX, 300);
  // 29 px off is near enough: it lands exactly on the place, spots hidden.
  host.Click(Spot(5).mX + 29, Spot(5).mY);
  EXPECT_EQ(game->GetCarried(), -1);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kBirds), 5);
  EXPECT_FLOAT_EQ(At("Birds").mX, Spot(5).mX);
  EXPECT_FALSE(Shown("Position1"));
  EXPECT_FALSE(Shown("Position5"));
  // The drop plays the stage once, presses wait until it is rewound.
  EXPECT_TRUE(game->IsRewindPending());
  host.Click(At("Statue").mX, At("Statue").mY);
  EXPECT_EQ(game->GetCarried(), -1);
}

TEST_F(SequenceTest, DropReachIs30PxOfTheGamesSpaceWhateverItsScale) {
  const struct {
    int windowWidth;
    const char* scale;  // of the game object
    float screenOff;    // below the free place, in screen px
    bool lands;
  } cases[] = {{1024, "0.5;0.5", 14, true},  {1024, "0.5;0.5", 20, false},  // 28 and 40 px of the game
               {1024, "1.5;1.5", 40, true},  {1024, "1.5;1.5", 46, false},  // 26.7 and 30.7
               {640, "1;1", 18, true},       {640, "1;1", 19, false}};      // 28.8 and 30.4
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = c.windowWidth;
    gApp->mHeight = c.windowWidth * 3 / 4;
    mgtest::MiniGameFixture f = mgtest::SequenceFixture();
    const std::string game = "game_type=\"game_sequence\" _bAutoBorder=\"0\">" + mgtest::StillKey(0, 0, 0, 0);
    const size_t at = f.sceneXml.find(game);
    ASSERT_NE(at, std::string::npos);
    f.sceneXml.replace(at, game.size(),
                       "game_type=\"game_sequence\" _bAutoBorder=\"0\">" +
                           mgtest::StillKey(60, 40, 0, 0, FormatString("scale=\"%s\"", c.scale)));
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Tick();
    auto* g = dynamic_cast<Seq*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    const ScenePoint birds = fresh.Find("Birds")->GetWorldOrigin();
    fresh.Click(birds.mX, birds.mY);
    ASSERT_EQ(g->GetCarried(), 1) << c.scale;
    const ScenePoint spot = fresh.Find("Position5")->GetWorldOrigin();
    fresh.Click(spot.mX, spot.mY + c.screenOff);
    EXPECT_EQ(g->GetCarried(), c.lands ? -1 : 1) << c.windowWidth << " " << c.scale << " " << c.screenOff;
    EXPECT_EQ(g->GetCurrentPosition(Seq::kBirds), c.lands ? 5 : -1)
        << c.windowWidth << " " << c.scale << " " << c.screenOff;
  }
}

TEST_F(SequenceTest, PickingAStageFreesItsPlaceSoItCanGoBackThere) {
  EnterActive(mgtest::SequenceFixture());
  ASSERT_TRUE(game->IsOccupied(11));
  host.Click(At("CoupleStatue").mX, At("CoupleStatue").mY);
  ASSERT_EQ(game->GetCarried(), 0);
  EXPECT_FALSE(game->IsOccupied(11));
  EXPECT_TRUE(Shown("Position11"));
  // A taken place never takes it: the skull's place 7 is passed by.
  host.Click(Spot(7).mX, Spot(7).mY);
  EXPECT_EQ(game->GetCarried(), 0);
  host.Click(Spot(11).mX, Spot(11).mY);
  EXPECT_EQ(game->GetCarried(), -1);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kCouple), 11);
  EXPECT_TRUE(game->IsOccupied(11));
}

TEST_F(SequenceTest, WrongArrangementsStopTheRunAtTheElementThatJudgesThem) {
  const struct {
    const char* name;
    int coupleTrue;  // the couple statue's true place in the scene
    int couple, birds, statue;
    int stopsAt;             // the chain position where the run stops
    const char* shown;       // the variant the stop shows
    const char* notShown;
  } cases[] = {
      // Right on its place, but place 2 stays free before the water.
      {"couple right, not before the water", 1, 1, 5, 9, 3, "Water1", "Water0"},
      {"statue on a wrong place", 2, 2, 5, 8, 8, "Ball0", "Ball1"},
      // Nothing after the boat: it plays and the run stops there.
      {"birds not after the boat", 2, 2, 6, 9, 4, nullptr, nullptr},
      {"statue on the birds' place", 2, 2, 9, 5, 5, "Ball0", "Ball1"},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    mgtest::MiniGameFixture f = WithCoupleTrueAt(c.coupleTrue);
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Find("CoupleStatue")->SetIntProperty("_iCurrentPosition", c.couple);
    fresh.Find("Birds")->SetIntProperty("_iCurrentPosition", c.birds);
    fresh.Find("Statue")->SetIntProperty("_iCurrentPosition", c.statue);
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    auto* g = dynamic_cast<Seq*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    fresh.Tick();
    ASSERT_EQ(fresh.Status(), kMiniGameActive);
    const ScenePoint bag = fresh.Find("meshok_na_polke")->GetWorldOrigin();
    fresh.Click(bag.mX, bag.mY);
    ASSERT_TRUE(g->IsRunning()) << c.name;
    EXPECT_TRUE(fresh.RunUntil([&] { return !g->IsRunning(); }, 1000)) << c.name;
    EXPECT_EQ(g->GetChainPosition(), c.stopsAt) << c.name;
    if (c.shown != nullptr) {
      EXPECT_TRUE(fresh.Find(c.shown)->IsEffectivelyVisible()) << c.name;
      EXPECT_FALSE(fresh.Find(c.notShown)->IsEffectivelyVisible()) << c.name;
    }
    fresh.Tick(300);
    EXPECT_EQ(fresh.Status(), kMiniGameActive) << c.name;
  }
}

TEST_F(SequenceTest, StoppedRunResetsOnlyAfterTheWaterSkullAndBirdsWereStillFor100Ticks) {
  EnterActive(mgtest::SequenceFixture());
  // The statue one place off its own: the run stops at place 8, after the
  // water, the birds' place and the skull have played.
  Carry("CoupleStatue", Spot(2));
  Carry("Birds", Spot(5));
  ClickBag();
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsRunning(); }, 1000));
  ASSERT_EQ(game->GetChainPosition(), 8);
  EXPECT_FALSE(Shown("zona_meshok"));
  // Keep the skull playing: the countdown waits for it.
  SceneObject* skull = host.Find("Skull");
  skull->RewindAnimationTree(true);
  skull->PlayAnimationTree(true);
  const int countdown = game->GetResetCountdown();
  host.Tick();
  EXPECT_EQ(game->GetResetCountdown(), countdown);
  ASSERT_TRUE(host.RunUntil([&] { return !skull->mPlayer.IsRunning(); }, 100));
  // The tick the skull stopped in may count already.
  const int left = game->GetResetCountdown();
  EXPECT_GE(left, Seq::kResetTicks - 1);
  // The bag does nothing until the reset.
  ClickBag();
  EXPECT_FALSE(game->IsRunning());
  int ticks = 0;
  while (game->GetChainPosition() != 0 && ticks < 200) {
    host.Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, left);
  EXPECT_TRUE(Shown("zona_meshok"));
  // Everything rewound, the stages where they were; the statue moved on
  // wins the next run.
  EXPECT_EQ(game->GetCurrentPosition(Seq::kStatue), 8);
  EXPECT_EQ(host.Find("Skull")->mPlayer.GetProgress(), 0.0f);
  Carry("Statue", Spot(9));
  ClickBag();
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() != kMiniGameActive; }, 2000));
}

TEST_F(SequenceTest, SkipPutsTheStagesOnTheirPlacesWithoutARun) {
  EnterActive(mgtest::SequenceFixture());
  // Skipped while the statue is carried.
  host.Click(At("Statue").mX, At("Statue").mY);
  ASSERT_EQ(game->GetCarried(), 2);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(game->GetCarried(), -1);
  EXPECT_FALSE(game->IsRunning());
  EXPECT_FALSE(Shown("Position1"));
  const struct {
    Seq::Element stage;
    const char* id;
    int place;
  } stages[] = {{Seq::kCouple, "CoupleStatue", 2}, {Seq::kBirds, "Birds", 5}, {Seq::kStatue, "Statue", 9}};
  for (const auto& s : stages) {
    EXPECT_EQ(game->GetCurrentPosition(s.stage), s.place) << s.id;
    EXPECT_FLOAT_EQ(At(s.id).mX, Spot(s.place).mX) << s.id;
  }
  EXPECT_EQ(host.Find("Jaws")->mPlayer.GetProgress(), 0.0f);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameFinished);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kStatue), 9);
}

// The fixture with spots that hop 20 px up and back when they play, as the
// demo's do: a spot shown for a carry is still in its hop a few ticks on.
mgtest::MiniGameFixture WithHoppingSpots() {
  mgtest::MiniGameFixture f = mgtest::SequenceFixture();
  for (int p = 0; p < Seq::kPositions; ++p) {
    const int x = 100 + 75 * p;
    const std::string still = mgtest::ChainKeys(x, 400, 24, 24);
    const std::string hop = FormatString(
        "<animation id=\"hop\" ftl=\"0.05\">"
        "<key frame=\"0\" position=\"%d;400\" quad=\"-12;-12;12;-12;12;12;-12;12\"/>"
        "<key frame=\"2\" position=\"%d;380\" quad=\"-12;-12;12;-12;12;12;-12;12\"/>"
        "<key frame=\"4\" position=\"%d;400\" quad=\"-12;-12;12;-12;12;12;-12;12\"/></animation>",
        x, x, x);
    const std::string spot = FormatString("id=\"Position%d\" texture=\"MG_SPOT\" _bShow=\"0\">", p);
    const size_t at = f.sceneXml.find(spot + still);
    EXPECT_NE(at, std::string::npos) << p;
    if (at != std::string::npos) f.sceneXml.replace(at + spot.size(), still.size(), hop);
  }
  return f;
}

// A skip runs no chain, whatever is under way: a carry just after the spots
// were shown (still in their hop), or a run on a wrong arrangement. The
// stages stand on their own spots where the spots rest, nothing plays and
// the bag zone shows; the visits after it, while won and once finished,
// find the same board.
TEST_F(SequenceTest, SkipInTheMiddleOfACarryOrARunShowsTheBoardAVisitFinds) {
  const struct {
    const char* name;
    bool run;  // the run on the scene's arrangement, else a carry
  } cases[] = {{"five ticks into a carry", false}, {"in a run on the scene's arrangement", true}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = WithHoppingSpots();
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Tick();
    auto* g = dynamic_cast<Seq*>(fresh.Game());
    if (c.run) {
      const ScenePoint bag = fresh.Find("meshok_na_polke")->GetWorldOrigin();
      fresh.Click(bag.mX, bag.mY);
      fresh.Tick(15);
      ASSERT_TRUE(g->IsRunning()) << c.name;
    } else {
      const ScenePoint statue = fresh.Find("Statue")->GetWorldOrigin();
      fresh.Click(statue.mX, statue.mY);
      fresh.Tick(5);
      ASSERT_EQ(g->GetCarried(), 2) << c.name;
    }
    fresh.PressButton("btn_skip");
    ASSERT_EQ(fresh.Status(), kMiniGameWon) << c.name;
    for (MiniGameStatus left : {kMiniGameActive, kMiniGameWon, kMiniGameFinished}) {
      // Active stands for the board the skip itself left.
      if (left != kMiniGameActive) {
        ASSERT_TRUE(fresh.RunUntil([&] { return fresh.Status() == left; }, 1000)) << c.name;
        ASSERT_TRUE(fresh.ReEnter()) << c.name;
        g = dynamic_cast<Seq*>(fresh.Game());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(fresh.Status(), left) << c.name;
      }
      fresh.Tick(20);
      const std::string what = FormatString("%s, left while %d", c.name, left);
      EXPECT_FALSE(g->IsRunning()) << what;
      EXPECT_TRUE(fresh.Find("zona_meshok")->IsEffectivelyVisible()) << what;
      const struct {
        const char* id;
        int place;
      } stages[] = {{"CoupleStatue", 2}, {"Birds", 5}, {"Statue", 9}};
      // The shelf's height: where the fixed fish stands.
      const float shelf = fresh.Find("Fugu")->GetWorldOrigin().mY;
      for (const auto& stage : stages) {
        const ScenePoint at = fresh.Find(stage.id)->GetWorldOrigin();
        const ScenePoint spot = fresh.Find(FormatString("Position%d", stage.place))->GetWorldOrigin();
        EXPECT_FLOAT_EQ(at.mX, spot.mX) << what << ", " << stage.id;
        EXPECT_NEAR(at.mY, shelf, 1e-3f) << what << ", " << stage.id;
      }
      for (const char* id : {"Fugu", "CoupleStatue", "WaterCalabash", "Boat", "Birds", "Skull", "Statue", "Jaws"}) {
        EXPECT_FALSE(fresh.Find(id)->mPlayer.IsRunning()) << what << ", " << id;
        EXPECT_EQ(fresh.Find(id)->mPlayer.GetProgress(), 0.0f) << what << ", " << id;
      }
    }
  }
}

TEST_F(SequenceTest, StageSavedOnNoFreePlaceComesBackOnItsScenePlaceOrTheFirstFree) {
  const struct {
    const char* name;
    const char* statue;  // saved "_iCurrentPosition" of the statue
    const char* birds;   // of the birds (null: as the scene has it, 6)
    int statueAt;
    int birdsAt;
  } cases[] = {
      {"saved while carried", "-1", nullptr, 8, 6},
      {"past the track", "12", nullptr, 8, 6},
      {"no number", "x9", nullptr, 8, 6},
      {"huge", "99999999999", nullptr, 8, 6},
      {"on a fixed element", "10", nullptr, 8, 6},
      {"on the birds' place", "6", nullptr, 8, 6},
      {"a free place", "9", nullptr, 9, 6},
      // The birds took the statue's scene place 8: the first free one, 1.
      {"scene place taken", "-1", "8", 1, 8},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    const mgtest::MiniGameFixture f = mgtest::SequenceFixture();
    fresh.Install(f);
    ASSERT_TRUE(fresh.Enter(f.name));
    fresh.Find("Statue")->SetProperty("_iCurrentPosition", c.statue);
    if (c.birds != nullptr) fresh.Find("Birds")->SetProperty("_iCurrentPosition", c.birds);
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    auto* g = dynamic_cast<Seq*>(fresh.Game());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCurrentPosition(Seq::kStatue), c.statueAt) << c.name;
    EXPECT_EQ(g->GetCurrentPosition(Seq::kBirds), c.birdsAt) << c.name;
    EXPECT_FLOAT_EQ(fresh.Find("Statue")->GetWorldOrigin().mX,
                    fresh.Find(FormatString("Position%d", c.statueAt))->GetWorldOrigin().mX)
        << c.name;
    EXPECT_EQ(fresh.Find("Statue")->GetIntProperty("_iCurrentPosition"), c.statueAt) << c.name;
    // The track stays playable: the solver wins it.
    std::string why;
    EXPECT_TRUE(mgtest::SolveSequence(fresh, &why)) << c.name << ": " << why;
  }
}

// A stage carried when the game is asked for its state goes back on the
// place it was taken from, not on its place in the scene file, however the
// state is asked: a save while staying, leaving, a save read back.
class SequenceCarryAtASave : public SequenceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SequenceCarryAtASave, PutsTheStageBackOnThePlaceItWasTakenFrom) {
  const std::string way = GetParam();
  EnterActive(mgtest::SequenceFixture());
  // The statue leaves its scene place 8 for 9, then is taken from 9.
  Carry("CoupleStatue", Spot(1));
  Carry("Statue", Spot(9));
  ASSERT_EQ(game->GetCurrentPosition(Seq::kStatue), 9);
  host.Click(At("Statue").mX, At("Statue").mY);
  host.MouseMove(Spot(3).mX + 60, Spot(3).mY + 40);
  ASSERT_EQ(game->GetCarried(), 2);
  if (way == "save while staying") {
    host.Root()->GameSavingTree();
  } else {
    ASSERT_TRUE(way == "leave" ? host.ReEnter() : host.SaveAndReload());
    Bind();
  }
  EXPECT_EQ(game->GetCarried(), -1);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kStatue), 9);
  EXPECT_EQ(game->GetCurrentPosition(Seq::kCouple), 1);
  EXPECT_EQ(host.Find("Statue")->GetIntProperty("_iCurrentPosition"), 9);
  EXPECT_TRUE(game->IsOccupied(9));
  EXPECT_FALSE(game->IsOccupied(8));
  EXPECT_FALSE(game->IsOccupied(11));
  EXPECT_NEAR(At("Statue").mX, Spot(9).mX, 0.5f);
  EXPECT_NEAR(At("Statue").mY, Spot(9).mY, 0.5f);
  // No spot of the carry is left showing, and the pointer moves nothing.
  for (int p = 0; p < Seq::kPositions; ++p) EXPECT_FALSE(Shown(FormatString("Position%d", p).c_str())) << p;
  host.MouseMove(Spot(3).mX, Spot(3).mY);
  EXPECT_NEAR(At("Statue").mX, Spot(9).mX, 0.5f);
  std::string why;
  EXPECT_TRUE(mgtest::SolveSequence(host, &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Ways, SequenceCarryAtASave,
                         ::testing::Values("save while staying", "leave", "save and reload"));

TEST_F(SequenceTest, SolverWinsTheFixture) {
  EnterActive(mgtest::SequenceFixture());
  std::string why;
  EXPECT_TRUE(mgtest::SolveSequence(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
}

}  // namespace
}  // namespace Orvo
