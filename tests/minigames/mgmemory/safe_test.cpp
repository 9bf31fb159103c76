// The safe: parts revealed by number in index order, lamps lit by the
// selected character's parts, a failed attempt cleared after 1000 ms with
// every press refused meanwhile, a wrong character's four lamps kept until
// a change or reset, the two push sounds in their order, and the solution
// pressed one button a second after a skip until the finish (and again,
// to the same end, when left and loaded while won). Played to a win,
// restored, and saved values and a win character outside their ranges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/memory/SafeMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class SafeTest : public mgtest::ActiveGameTest<SafeMiniGame> {
 protected:
  void EnterSafe() { EnterActive(mgtest::SafeFixture()); }
  void Press(const std::string& name) {
    host.PressButton(name);
    host.Tick();
  }
  void Press(int number) { Press(FormatString("button%d", number)); }
  // The parts shown, by id.
  std::vector<std::string> Parts() {
    std::vector<std::string> shown;
    for (int i = 0; i < SafeMiniGame::kPartCount; ++i) {
      const std::string id = SafeMiniGame::PartId(i);
      if (host.Find(id)->IsEffectivelyVisible()) shown.push_back(id);
    }
    return shown;
  }
  int Lamps() {
    int lit = 0;
    for (int k = 1; k <= 4; ++k) lit += host.Find(FormatString("glow%d", k))->IsEffectivelyVisible() ? 1 : 0;
    return lit;
  }
  void WaitForFades() { host.Tick(40); }

};

TEST_F(SafeTest, SameNumberRevealsItsPartsInIndexOrder) {
  EnterSafe();
  Press(1);
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1part1"}));
  EXPECT_EQ(Lamps(), 1);
  Press(1);
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1part1", "3part_1"}));
  EXPECT_EQ(Lamps(), 1);  // 3part_1 is character 2's
  EXPECT_EQ(game->GetPhase(), 2);
  // Every part of the number shown: nothing more, and no phase.
  Press(1);
  EXPECT_EQ(game->GetPhase(), 2);
}

TEST_F(SafeTest, FourPartsALampShortAreClearedAfterASecondAndPressesWaitMeanwhile) {
  EnterSafe();
  for (int n : {0, 1, 5, 2}) Press(n);
  EXPECT_EQ(game->GetPhase(), 4);
  EXPECT_EQ(Lamps(), 3);
  host.ClearSounds();
  // Refused while the clearing waits: numbers, change, reset and skip.
  for (const char* name : {"button3", "change_button", "reset_button", "btn_skip"}) Press(name);
  EXPECT_TRUE(host.Sounds().empty());
  EXPECT_EQ(game->GetCharacter(), 0);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  EXPECT_EQ(Parts().size(), 4u);
  // Cleared 100 ticks after the fourth part.
  host.Tick(100 - 1 - 4 - 1);
  EXPECT_EQ(game->GetPhase(), 4);
  host.Tick();
  EXPECT_EQ(game->GetPhase(), 0);
  WaitForFades();
  EXPECT_TRUE(Parts().empty());
  EXPECT_EQ(Lamps(), 0);
  Press(3);
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1part3"}));
}

TEST_F(SafeTest, WrongCharactersFourLampsStayUntilChangeOrReset) {
  EnterSafe();
  Press("change_button");
  ASSERT_EQ(game->GetCharacter(), 1);
  EXPECT_TRUE(host.Find("ready2")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Find("ready1")->IsEffectivelyVisible());
  WaitForFades();
  for (int n : {4, 5, 6, 7}) Press(n);
  EXPECT_EQ(Lamps(), 4);
  host.Tick(300);
  EXPECT_EQ(Lamps(), 4);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  Press(8);
  EXPECT_EQ(Parts().size(), 4u);
  Press("reset_button");
  EXPECT_EQ(game->GetPhase(), 0);
  WaitForFades();
  EXPECT_EQ(Lamps(), 0);
  EXPECT_TRUE(Parts().empty());
}

TEST_F(SafeTest, ChangeAndResetPlayTheirTwoPushesInOrder) {
  EnterSafe();
  host.ClearSounds();
  Press("change_button");
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_8_PUSH_BIG_BUTTON", "once LOC_8_PUSH_BUTTON"}));
  WaitForFades();
  host.ClearSounds();
  Press("reset_button");
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_8_PUSH_BUTTON", "once LOC_8_PUSH_BIG_BUTTON"}));
}

TEST_F(SafeTest, WinCharactersPartsWinAndTheBoardStays) {
  EnterSafe();
  for (int n : {2, 0, 3, 1}) Press(n);
  EXPECT_EQ(host.Status(), kMiniGameWon);
  host.Tick(50);
  EXPECT_EQ(Lamps(), 4);
  EXPECT_EQ(Parts().size(), 4u);
}

TEST_F(SafeTest, SkipReplaysTheSolutionOnePressASecond) {
  EnterSafe();
  Press(7);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  host.ClearSounds();
  std::vector<int64_t> presses;
  const int64_t start = host.TicksRun();
  while (host.Status() == kMiniGameWon && host.TicksRun() - start < 1000) {
    const size_t before = host.Sounds().size();
    host.Tick();
    if (host.Sounds().size() > before) presses.push_back(host.TicksRun() - start);
    if (presses.size() == 1) {
      EXPECT_EQ(dynamic_cast<SceneButton*>(host.Find("button0"))->mState, SceneButton::kPressed);
    }
  }
  // The base finishes the game 3000 ms after the skip, just after the third.
  EXPECT_EQ(presses, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1part0", "1part1", "1part2"}));
  EXPECT_EQ(Lamps(), 3);
  EXPECT_EQ(host.Status(), kMiniGameFinished);
}

// A game that stays shown once finished ("_bWinClose" off) keeps updating:
// the solution stops there, so no lamp lights without its part and no
// button stays pressed.
TEST(SafeSkipTest, FinishedTheSolutionStopsWhereTheGameStaysShown) {
  mgtest::MiniGameFixture fixture = mgtest::SafeFixture();
  const size_t at = fixture.sceneXml.find("game_type=\"game_safe\"");
  ASSERT_NE(at, std::string::npos);
  fixture.sceneXml.insert(at, "_bWinClose=\"0\" ");
  mgtest::MiniGameHost host;
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  host.Tick();
  host.PressButton("btn_skip");
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
  host.Tick(300);
  ASSERT_TRUE(host.Game()->IsEffectivelyVisible());
  int lamps = 0;
  for (int k = 1; k <= 4; ++k) lamps += host.Find(FormatString("glow%d", k))->IsEffectivelyVisible() ? 1 : 0;
  EXPECT_EQ(lamps, 3);
  EXPECT_FALSE(host.Find(SafeMiniGame::PartId(3))->IsEffectivelyVisible());
  EXPECT_EQ(dynamic_cast<SceneButton*>(host.Find("button3"))->mState, SceneButton::kNormal);
}

// What a skipped safe shows once the win is over: parts, lamps and
// indicators, '1' for each shown. Left at once after the skip, the game
// comes back won and presses the solution again from a cleared board, so
// it ends as the skip that stayed; the character changed before the skip
// comes back with it (written as it changes).
std::string LookAfterSkip(bool leave) {
  mgtest::MiniGameHost host;
  const mgtest::MiniGameFixture fixture = mgtest::SafeFixture();
  host.Install(fixture);
  EXPECT_TRUE(host.Enter(fixture.name));
  host.Tick();
  for (const char* name : {"change_button", "change_button", "button8"}) {
    host.PressButton(name);
    host.Tick();
  }
  host.PressButton("btn_skip");
  if (leave) {
    EXPECT_TRUE(host.ReEnter());
    EXPECT_EQ(host.Status(), kMiniGameWon);
  }
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  host.Tick(300);
  std::string look;
  // Own flags: the finished game itself fades out.
  auto add = [&](const std::string& id) { look += host.Find(id)->mBaseTransform.mVisible ? '1' : '.'; };
  for (int i = 0; i < SafeMiniGame::kPartCount; ++i) add(SafeMiniGame::PartId(i));
  look += ' ';
  for (int k = 1; k <= 4; ++k) add(FormatString("glow%d", k));
  look += ' ';
  for (int k = 1; k <= 4; ++k) add(FormatString("ready%d", k));
  return look;
}

TEST(SafeSkipTest, SkippedAndLeftEndsAsTheSkipThatStayed) {
  // Two changes from character 2 to the win character 0, then button0.
  EXPECT_EQ(LookAfterSkip(false), "1............... 1... 1...");
  EXPECT_EQ(LookAfterSkip(true), "1............... 1... 1...");
}

TEST_F(SafeTest, SolverWinsAndTheSelectionSurvivesASave) {
  EnterSafe();
  Press("change_button");
  Press("change_button");
  Press(8);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(game->GetCharacter(), 2);
  EXPECT_EQ(game->GetPhase(), 1);
  EXPECT_TRUE(host.Find("ready3")->IsEffectivelyVisible());
  std::string why;
  ASSERT_TRUE(mgtest::SolveSafe(host, &why)) << why;
  EXPECT_EQ(game->GetCharacter(), 0);
}

// Saved values outside their ranges restore as 0.
TEST_F(SafeTest, SavedCharacterAndPhaseOutsideTheirRangesRestoreAsZero) {
  const struct {
    const char* character;
    const char* phase;
    int expectedCharacter;
    int expectedPhase;
  } cases[] = {{"3", "4", 3, 4}, {"1", "2", 1, 2}, {"4", "5", 0, 0},   {"-1", "-1", 0, 0},
               {"x", "", 0, 0},  {"2", "9", 2, 0}, {"99999999999", "3", 0, 3}};
  EnterSafe();
  for (const auto& c : cases) {
    for (int k = 1; k <= 4; ++k) host.Find(FormatString("ready%d", k))->SetVisible(false);
    game->SetProperty("currentCharacter", c.character);
    game->SetProperty("currentPhase", c.phase);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    const std::string which = std::string("\"") + c.character + "\" \"" + c.phase + "\"";
    EXPECT_EQ(game->GetCharacter(), c.expectedCharacter) << which;
    EXPECT_EQ(game->GetPhase(), c.expectedPhase) << which;
    EXPECT_TRUE(host.Find(FormatString("ready%d", c.expectedCharacter + 1))->IsEffectivelyVisible()) << which;
    host.Tick();
    // Playable: the change button moves on from the restored character.
    Press("change_button");
    EXPECT_EQ(game->GetCharacter(), (c.expectedCharacter + 1) % 4) << which;
    EXPECT_EQ(game->GetPhase(), 0) << which;
    host.Tick(110);
  }
}

// Said in the debug log; every character's four lamps then win nothing,
// and a skip still wins.
TEST(SafeWinCharacterTest, OutsideItsRangeLeavesOnlyASkip) {
  for (const char* win : {"4", "-1", "x"}) {
    SCOPED_TRACE(win);
    mgtest::MiniGameHost host;
    mgtest::MiniGameFixture fixture = mgtest::SafeFixture();
    const std::string from = "winCharacter=\"0\"";
    fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(), "winCharacter=\"" + std::string(win) + "\"");
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    auto* safe = dynamic_cast<SafeMiniGame*>(host.Game());
    ASSERT_NE(safe, nullptr);
    host.Tick();
    EXPECT_EQ(safe->GetWinCharacter(), -1);
    for (int first : {0, 4, 11}) {
      for (int n = first; n < first + 4; ++n) {
        host.PressButton(FormatString("button%d", n));
        host.Tick();
      }
      host.Tick(5);
      EXPECT_EQ(host.Status(), kMiniGameActive);
      host.PressButton("change_button");
      if (first == 4) host.PressButton("change_button");
      host.Tick(50);
    }
    host.PressButton("btn_skip");
    EXPECT_EQ(host.Status(), kMiniGameWon);
  }
}

}  // namespace
}  // namespace Orvo
