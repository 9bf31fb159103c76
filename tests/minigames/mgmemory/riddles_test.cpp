// The riddles: the chalk writes each riddle and it fades in; pair k is
// right only while riddle k is asked, also before it is written, and the
// chalk's end then shows the next riddle without writing again; a click on
// the selected object deselects it; one release judges every object under
// it. Restored from "_iCurrentRiddle" and "_bIsRiddleShown", whatever they
// hold; played to a win and skipped.

#include <gtest/gtest.h>

#include <string>

#include "core/util/Format.h"
#include "minigames/memory/RiddlesMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class RiddlesTest : public ::testing::Test {
 protected:
  void EnterRiddles() {
    const mgtest::MiniGameFixture fixture = mgtest::RiddlesFixture();
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();  // activates, and the chalk starts
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void Bind() {
    riddles = dynamic_cast<RiddlesMiniGame*>(host.Game());
    ASSERT_NE(riddles, nullptr);
  }
  SceneObject* Object(int i) { return host.Find(FormatString("object%d", i)); }
  SceneObject* Riddle(int j) { return host.Find(FormatString("riddle%d", j)); }
  bool Highlit(int i) { return dynamic_cast<SceneGameObject*>(Object(i))->mHighlight; }
  // At an object's left edge, where no neighbour overlaps it.
  void Click(int i) {
    const ScenePoint centre = mgtest::MiniGameHost::CentreOf(*Object(i));
    host.Click(Object(i)->GetWorldQuad().mCorners[0].mX + 4, centre.mY);
    host.Tick();
  }
  void WaitUntilShown() { ASSERT_TRUE(host.RunUntil([&] { return riddles->IsRiddleShown(); }, 200)); }
  // The riddles shown, one character each.
  std::string Board() {
    std::string board;
    for (int j = 0; j < 8; ++j) board += Riddle(j)->IsEffectivelyVisible() ? std::to_string(j) : std::string(".");
    return board;
  }

  mgtest::MiniGameHost host;
  RiddlesMiniGame* riddles = nullptr;
};

TEST_F(RiddlesTest, ChalkWritesThenTheRiddleFadesIn) {
  EnterRiddles();
  EXPECT_TRUE(riddles->IsChalkWriting());
  EXPECT_TRUE(host.Find("chalk")->IsEffectivelyVisible());
  EXPECT_EQ(host.CountSound("loop LOC_14_CHALK"), 1);
  EXPECT_EQ(Board(), "........");
  WaitUntilShown();
  EXPECT_EQ(Board(), "0.......");
  EXPECT_NE(Riddle(0)->mCurrentEffect, nullptr);  // fading in
  EXPECT_FALSE(riddles->IsChalkWriting());
  EXPECT_GE(host.TicksRun(), 45);
}

TEST_F(RiddlesTest, RightPairIsTakenWhileFadingInAndWhileTheChalkWrites) {
  EnterRiddles();
  WaitUntilShown();
  ASSERT_NE(Riddle(0)->mCurrentEffect, nullptr);
  Click(0);
  Click(1);
  EXPECT_EQ(riddles->GetCurrentRiddle(), 1);
  EXPECT_EQ(host.CountSound("once LOC_14_COUPLE"), 1);
  EXPECT_NE(Object(0)->mCurrentEffect, nullptr);
  EXPECT_NE(Object(1)->mCurrentEffect, nullptr);

  // Riddle 1 is being written: its pair is right already, and the chalk's
  // end shows riddle 2 without a second run.
  host.Tick(3);
  ASSERT_TRUE(riddles->IsChalkWriting());
  Click(2);
  Click(3);
  EXPECT_EQ(riddles->GetCurrentRiddle(), 2);
  WaitUntilShown();
  EXPECT_TRUE(Riddle(2)->IsEffectivelyVisible());
  EXPECT_FALSE(Riddle(1)->IsEffectivelyVisible());
  EXPECT_EQ(host.CountSound("loop LOC_14_CHALK"), 2);
}

TEST_F(RiddlesTest, WrongClicksOnlyPutTheHighlightsOut) {
  EnterRiddles();
  WaitUntilShown();
  // The selected object clicked again.
  Click(4);
  EXPECT_EQ(riddles->GetSelected(), 4);
  EXPECT_TRUE(Highlit(4));
  Click(4);
  EXPECT_EQ(riddles->GetSelected(), -1);
  EXPECT_FALSE(Highlit(4));
  // Pair 1 while riddle 0 is asked, and a wrong partner.
  for (const auto& [a, b] : {std::pair{2, 3}, std::pair{0, 2}, std::pair{1, 6}}) {
    Click(a);
    Click(b);
    EXPECT_EQ(riddles->GetSelected(), -1);
    EXPECT_FALSE(Highlit(a));
    EXPECT_FALSE(Highlit(b));
    EXPECT_EQ(riddles->GetCurrentRiddle(), 0);
  }
  EXPECT_EQ(host.CountSound("once LOC_14_COUPLE"), 0);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Object(i)->IsEffectivelyVisible()) << i;
}

TEST_F(RiddlesTest, OneReleaseJudgesEveryObjectUnderIt) {
  EnterRiddles();
  for (int k = 0; k < 7; ++k) {
    Click(2 * k);
    Click(2 * k + 1);
  }
  ASSERT_EQ(riddles->GetCurrentRiddle(), 7);
  // Objects 14 and 15 overlap: the first selects, the second answers.
  const SceneQuad fifteen = Object(15)->GetWorldQuad();
  host.Click(fifteen.mCorners[0].mX + 4, mgtest::MiniGameHost::CentreOf(*Object(15)).mY);
  EXPECT_EQ(riddles->GetCurrentRiddle(), 8);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_TRUE(host.Find("winChalk")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Find("chalk")->IsEffectivelyVisible());
}

TEST_F(RiddlesTest, ShownRiddleComesBackAtOnceAnUnshownOneIsWrittenFirst) {
  EnterRiddles();
  riddles->SetProperty("_iCurrentRiddle", "3");
  riddles->SetProperty("_bIsRiddleShown", "1");
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  EXPECT_EQ(riddles->GetCurrentRiddle(), 3);
  EXPECT_EQ(Board(), "...3....");
  host.Tick();
  EXPECT_FALSE(riddles->IsChalkWriting());

  riddles->SetProperty("_bIsRiddleShown", "0");
  Riddle(3)->SetVisible(false);
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  EXPECT_EQ(Board(), "........");
  host.Tick();
  EXPECT_TRUE(riddles->IsChalkWriting());
  WaitUntilShown();
  EXPECT_EQ(Board(), "...3....");
}

// The chalk that wrote the riddle rests where it finished, in view, and
// stays there when the player leaves and comes back, however the room is
// stored; the game screen also writes the progress file right after it
// loads the location, which must not take the chalk away either.
TEST_F(RiddlesTest, ChalkRestingAfterItsRiddleIsThereAfterLeavingAndComingBack) {
  const struct {
    const char* way;
    bool (mgtest::MiniGameHost::*goAndComeBack)();
  } ways[] = {{"left and entered again", &mgtest::MiniGameHost::ReEnter},
              {"saved, read back and entered again", &mgtest::MiniGameHost::SaveAndReload}};
  EnterRiddles();
  WaitUntilShown();
  host.Tick(20);
  const ScenePoint rest = host.Find("chalk")->GetWorldOrigin();
  ASSERT_TRUE(host.Find("chalk")->IsEffectivelyVisible());
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    ASSERT_TRUE((host.*w.goAndComeBack)());
    Bind();
    host.SaveGame();
    host.Tick(20);
    SceneObject* chalk = host.Find("chalk");
    EXPECT_TRUE(chalk->IsEffectivelyVisible());
    EXPECT_NEAR(chalk->GetWorldOrigin().mX, rest.mX, 0.5f);
    EXPECT_NEAR(chalk->GetWorldOrigin().mY, rest.mY, 0.5f);
    EXPECT_FALSE(riddles->IsChalkWriting());
    EXPECT_EQ(Board(), "0.......");
  }
  // The next riddle is written from the start, the chalk going on from
  // where it rested.
  Click(0);
  Click(1);
  host.Tick();
  EXPECT_TRUE(riddles->IsChalkWriting());
  EXPECT_TRUE(host.Find("chalk")->IsEffectivelyVisible());
  WaitUntilShown();
  EXPECT_EQ(Board(), ".1......");
}

// An index outside 0..8 restores as 0 with the chalk to write it; 8 wins.
TEST_F(RiddlesTest, SavedRiddleOutsideItsRangeRestoresAsZero) {
  const struct {
    const char* riddle;
    const char* shown;
    int current;
    bool isShown;
  } cases[] = {{"5", "1", 5, true},  {"5", "0", 5, false},  {"5", "x", 5, false},  {"0", "1", 0, true},
               {"8", "1", 8, true},  {"-1", "1", 0, false}, {"-7", "0", 0, false}, {"9", "1", 0, false},
               {"x", "1", 0, false}, {"", "1", 0, false},   {"2147483648", "1", 0, false}};
  EnterRiddles();
  for (const auto& c : cases) {
    riddles->SetProperty("_iCurrentRiddle", c.riddle);
    riddles->SetProperty("_bIsRiddleShown", c.shown);
    for (int j = 0; j < 8; ++j) Riddle(j)->SetVisible(false);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    const std::string which = std::string("\"") + c.riddle + "\" \"" + c.shown + "\"";
    EXPECT_EQ(riddles->GetCurrentRiddle(), c.current) << which;
    EXPECT_EQ(riddles->IsRiddleShown(), c.isShown) << which;
    std::string board = "........";
    if (c.isShown && c.current < 8) board[c.current] = static_cast<char>('0' + c.current);
    EXPECT_EQ(Board(), board) << which;
    host.Tick();
    EXPECT_EQ(host.Status(), c.current == 8 ? kMiniGameWon : kMiniGameActive) << which;
    if (c.current == 8) {
      riddles->SetProperty("GameStatus", "active");
      continue;
    }
    // Play goes on from the riddle restored.
    Click(2 * c.current);
    Click(2 * c.current + 1);
    EXPECT_EQ(riddles->GetCurrentRiddle(), c.current + 1) << which;
    for (int i : {2 * c.current, 2 * c.current + 1}) Object(i)->SetVisible(true);
    riddles->SetProperty("_iCurrentRiddle", "0");
  }
}

TEST_F(RiddlesTest, SolverWinsSkipWinsAndProgressSurvivesASave) {
  EnterRiddles();
  Click(0);
  Click(1);
  WaitUntilShown();
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(riddles->GetCurrentRiddle(), 1);
  EXPECT_FALSE(Object(0)->IsEffectivelyVisible());
  Click(6);  // a selection left: the solver's first pair is clicked again
  std::string why;
  ASSERT_TRUE(mgtest::SolveRiddles(host, &why)) << why;

  mgtest::MiniGameHost other;
  other.Install(mgtest::RiddlesFixture());
  ASSERT_TRUE(other.Enter("mg_riddles_fixture"));
  other.Tick();
  other.PressButton("btn_skip");
  EXPECT_EQ(other.Status(), kMiniGameWon);
  EXPECT_TRUE(other.Find("winChalk")->IsEffectivelyVisible());
  EXPECT_TRUE(other.RunUntil([&] { return other.Status() == kMiniGameFinished; }, 400));
}

}  // namespace
}  // namespace Orvo
