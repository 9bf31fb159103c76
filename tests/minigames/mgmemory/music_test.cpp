// The music: the buttons' demonstration once per program run, tunes played
// on the runes and repeated on the buttons, a wrong note (buttons 6 to 8
// always) dealing a new tune of the same length while later clicks are
// still judged, the win after the third tune. Restored from "save" whatever
// it holds, never playing past the five runes; a tune dealt in the middle of
// a lit note still plays its first note; the flute and buttons shown when
// the demonstration ran earlier in the run. Played to a win, skipped (and
// left: the runes come back risen), and continued after a save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/common/RunWideValues.h"
#include "minigames/memory/MusicMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// The runes sounded so far, by digit, in order.
std::string RunesHeard(const mgtest::MiniGameHost& host, size_t from = 0) {
  const std::string rune = "once NOTE_RUNE";
  std::string heard;
  for (size_t i = from; i < host.Sounds().size(); ++i)
    if (host.Sounds()[i].starts_with(rune)) heard += host.Sounds()[i].substr(rune.size());
  return heard;
}

class MusicTest : public mgtest::ActiveGameTest<MusicMiniGame> {
 protected:
  // A program run in which the demonstration has already been shown,
  // unless the test asks for a fresh run.
  void EnterMusic(bool freshRun = false) {
    ResetMiniGameRunValues();
    if (!freshRun) {
      gMiniGameRunValues.musicDemoStarted = true;
      gMiniGameRunValues.musicDemoStep = MusicMiniGame::kButtonCount + 1;
    }
    EnterActive(mgtest::MusicFixture());
  }
  void TearDown() override { ResetMiniGameRunValues(); }

  SceneButton* Button(int digit) { return dynamic_cast<SceneButton*>(host.Find(FormatString("button%d", digit))); }
  // The runes' digits of the tune dealt, in order.
  std::string Tune() {
    std::string tune;
    for (int place = 0; place < game->TuneLength(); ++place) tune += game->RuneDigit(place);
    return tune;
  }
  // Ticks until the game waits for the player; the runes sounded meanwhile,
  // by digit, in order.
  std::string ListenUntilInput(int limit = 2000) {
    const size_t from = host.Sounds().size();
    EXPECT_TRUE(host.RunUntil([&] { return game->IsInputOn(); }, limit));
    return RunesHeard(host, from);
  }
  // Clicks the button with the mouse.
  void Play(char digit) { ASSERT_TRUE(host.ClickObject(std::string("button") + digit)); }
  void Play(const std::string& digits) {
    for (char d : digits) Play(d);
  }
  // A button 1..5 that is not the note asked next.
  char WrongRuneButton() { return game->RuneDigit(game->GetInputIndex()) == '1' ? '2' : '1'; }
};

TEST_F(MusicTest, DemonstrationPressesTheButtonsOncePerRun) {
  EnterMusic(true);
  EXPECT_EQ(host.CountSound("once LOC_2_SIMPLE_MELLODY_START"), 1);
  std::vector<int64_t> pressedAt;
  for (int b = 1; b <= 8; ++b) {
    ASSERT_TRUE(host.RunUntil([&] { return host.CountSound(FormatString("once NOTE_KEY%d", b)) == 1; }, 200)) << b;
    pressedAt.push_back(host.TicksRun());
    EXPECT_EQ(Button(b)->mState, SceneButton::kPressed) << b;
    if (b > 1) {
      EXPECT_EQ(Button(b - 1)->mState, SceneButton::kDisabled) << b;
    }
    EXPECT_TRUE(Button(b)->IsEffectivelyVisible());
  }
  // Each wait of 100 runs out in 50 ticks (the win test and the update both
  // count it down); the next press comes on the tick after.
  for (size_t i = 1; i < pressedAt.size(); ++i) EXPECT_EQ(pressedAt[i] - pressedAt[i - 1], 51) << i;
  EXPECT_TRUE(host.Find("fleita")->IsEffectivelyVisible());
  const std::string heard = ListenUntilInput();
  EXPECT_EQ(heard, Tune());
  EXPECT_EQ(game->TuneLength(), 3);
  for (int b = 1; b <= 8; ++b) EXPECT_EQ(Button(b)->mState, SceneButton::kNormal) << b;

  // Another visit in the same run: no demonstration, the tune at once.
  mgtest::MiniGameHost again;
  again.Install(mgtest::MusicFixture());
  ASSERT_TRUE(again.Enter("mg_music_fixture"));
  ASSERT_TRUE(again.RunUntil([&] { return !RunesHeard(again).empty(); }, 400));
  for (int b = 1; b <= 8; ++b) EXPECT_EQ(again.CountSound(FormatString("once NOTE_KEY%d", b)), 0) << b;
}

// A tune dealt while idle hides the flute and the buttons; without the
// demonstration to show them again, the activation does.
TEST_F(MusicTest, FluteAndButtonsShowWhenTheDemonstrationRanEarlier) {
  EnterMusic();
  EXPECT_TRUE(host.Find("fleita")->IsEffectivelyVisible());
  for (int b = 1; b <= 8; ++b) EXPECT_TRUE(Button(b)->IsEffectivelyVisible()) << b;
  const std::string tune = ListenUntilInput();
  ASSERT_EQ(tune, Tune());
  Play(tune);
  EXPECT_EQ(game->GetStagesDone(), 1);
}

TEST_F(MusicTest, TunesOfThreeFourAndFiveNotesWinAfterTheLastWait) {
  EnterMusic();
  for (int stage = 0; stage < 3; ++stage) {
    const std::string heard = ListenUntilInput();
    EXPECT_EQ(heard.size(), static_cast<size_t>(stage + 3));
    ASSERT_EQ(heard, Tune());
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(Button(b)->mState, SceneButton::kNormal) << b;
    Play(heard);
    EXPECT_EQ(game->GetStagesDone(), stage + 1);
    EXPECT_FALSE(game->IsInputOn());
    EXPECT_EQ(GetProperty(*host.Find("my_music_save"), "save"), std::to_string(stage + 1));
    for (char d : heard) EXPECT_GT(host.CountSound(std::string("once NOTE_KEY") + d), 0) << d;
  }
  // The last tune's wait of 300 runs down twice a tick.
  host.Tick(150);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(host.CountSound("once LOC_2_SIMPLE_MELLODY_WIN"), 1);
}

// Buttons 6 to 8 answer no rune, and a rune's button out of turn is wrong
// too: a new tune of the same length, the count kept.
TEST_F(MusicTest, WrongNoteDealsANewTuneOfTheSameLength) {
  EnterMusic();
  Play(ListenUntilInput());
  ASSERT_EQ(game->GetStagesDone(), 1);
  for (char wrong : {'6', '7', '8', '?'}) {
    SCOPED_TRACE(wrong);
    const std::string tune = ListenUntilInput();
    ASSERT_EQ(tune.size(), 4u);
    Play(tune.substr(0, 2));
    Play(wrong == '?' ? WrongRuneButton() : wrong);
    EXPECT_TRUE(game->IsInputOn());
    EXPECT_EQ(game->GetStagesDone(), 1);
    host.Tick(50);
    EXPECT_TRUE(game->IsInputOn());  // the wait runs out
    host.Tick();
    EXPECT_FALSE(game->IsInputOn());  // dealt anew, playing back
    EXPECT_EQ(game->GetInputIndex(), 0);
    EXPECT_EQ(game->TuneLength(), 4);
  }
  const std::string heard = ListenUntilInput();
  EXPECT_EQ(heard, Tune());
  EXPECT_EQ(GetProperty(*host.Find("my_music_save"), "save"), "1");
}

TEST_F(MusicTest, ClicksDuringAWrongNotesWaitAreStillJudged) {
  EnterMusic();
  const std::string tune = ListenUntilInput();
  Play('6');
  host.Tick(10);
  Play(tune);
  EXPECT_EQ(game->GetStagesDone(), 1);
  EXPECT_EQ(GetProperty(*host.Find("my_music_save"), "save"), "1");
  const std::string heard = ListenUntilInput();
  EXPECT_EQ(heard, Tune());
  EXPECT_EQ(Tune().size(), 4u);
}

// The count read back within 0..3: the tune never runs past the runes, and
// three or more wins once the restored game's first wait is over.
TEST_F(MusicTest, SavedCountOutsideItsRangeIsReadWithinIt) {
  const struct {
    const char* save;
    int stages;
  } cases[] = {{"2", 2},  {"0", 0},  {"1", 1},           {"3", 3},          {"7", 3},          {"2147483647", 3},
               {"4294967297", 3},   {"99999999999", 3}, {"-1", 0},         {"-99999999999", 0}, {"x", 0},
               {"", 0},  {"2x", 0}};
  EnterMusic();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save);
    host.Find("my_music_save")->SetProperty("save", c.save);
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(game->GetStagesDone(), c.stages);
    EXPECT_EQ(game->TuneLength(), c.stages >= 3 ? 5 : c.stages + 3);
    if (c.stages >= 3) {
      host.ClearSounds();
      host.Tick(101);
      EXPECT_EQ(host.Status(), kMiniGameWon);
      EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once WINMINIGAME", "once LOC_2_SIMPLE_MELLODY_WIN"}));
      game->SetProperty("GameStatus", "active");
      continue;
    }
    const std::string tune = ListenUntilInput();
    EXPECT_EQ(tune, Tune());
    EXPECT_EQ(tune.size(), static_cast<size_t>(c.stages + 3));
  }
}

// A save in the middle of a lit note deals a new tune; its first note is
// shown and sounded like the others.
TEST_F(MusicTest, TuneDealtWhileANoteIsLitPlaysItsFirstNote) {
  EnterMusic();
  ASSERT_TRUE(host.RunUntil([&] { return gMiniGameRunValues.musicNoteLit; }, 300));
  host.SaveGame();
  EXPECT_FALSE(game->IsInputOn());
  const std::string first(1, game->RuneDigit(0));
  bool firstGlowShown = false;
  const size_t from = host.Sounds().size();
  ASSERT_TRUE(host.RunUntil([&] {
    firstGlowShown = firstGlowShown || host.Find("glow" + first)->IsEffectivelyVisible();
    return game->IsInputOn();
  }, 2000));
  EXPECT_TRUE(firstGlowShown);
  const std::string heard = RunesHeard(host, from);
  EXPECT_EQ(heard, Tune());
  Play(heard);
  EXPECT_EQ(game->GetStagesDone(), 1);
}

TEST_F(MusicTest, SolverWinsSkipWinsAndTheCountSurvivesASave) {
  EnterMusic();
  Play(ListenUntilInput());
  ASSERT_EQ(game->GetStagesDone(), 1);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(game->GetStagesDone(), 1);
  EXPECT_EQ(Tune().size(), 4u);
  std::string why;
  ASSERT_TRUE(mgtest::SolveMusic(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));

  mgtest::MiniGameHost other;
  other.Install(mgtest::MusicFixture());
  ASSERT_TRUE(other.Enter("mg_music_fixture"));
  other.Tick();
  other.PressButton("btn_skip");
  EXPECT_EQ(other.Status(), kMiniGameWon);
  EXPECT_EQ(other.CountSound("once LOC_2_SIMPLE_MELLODY_WIN"), 1);
  EXPECT_TRUE(other.RunUntil([&] { return other.Status() == kMiniGameFinished; }, 400));
}

// The win's rise of the runes is not kept: left at once after a skip, the
// game comes back won with its runes risen and dark, as the skip that
// stayed ends.
TEST_F(MusicTest, SkippedAndLeftComesBackWithTheRunesRisen) {
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "left" : "stayed");
    mgtest::MiniGameHost room;
    ResetMiniGameRunValues();
    gMiniGameRunValues.musicDemoStarted = true;
    gMiniGameRunValues.musicDemoStep = MusicMiniGame::kButtonCount + 1;
    room.Install(mgtest::MusicFixture());
    ASSERT_TRUE(room.Enter("mg_music_fixture"));
    room.Tick(120);  // a tune playing
    ASSERT_EQ(room.Status(), kMiniGameActive);
    room.PressButton("btn_skip");
    ASSERT_EQ(room.Status(), kMiniGameWon);
    if (leave) {
      ASSERT_TRUE(room.ReEnter());
      EXPECT_EQ(room.Status(), kMiniGameWon);
    }
    EXPECT_TRUE(room.RunUntil([&] { return room.Status() == kMiniGameFinished; }, 400));
    for (int d = 1; d <= MusicMiniGame::kRuneCount; ++d) {
      const SceneObject* rune = room.Find(FormatString("fl%d", d));
      EXPECT_FALSE(rune->mPlayer.IsRunning()) << d;
      EXPECT_EQ(rune->mCombinedTransform.mPosition.mY, 210.0f) << d;
      // Own flags: the finished game itself fades out.
      EXPECT_FALSE(rune->FindChild(FormatString("buton%d", d))->mBaseTransform.mVisible) << d;
      EXPECT_FALSE(rune->FindChild(FormatString("runa%d", d))->mBaseTransform.mVisible) << d;
      EXPECT_FALSE(room.Find(FormatString("glow%d", d))->mBaseTransform.mVisible) << d;
    }
  }
}

// A scene without its save holder or a rune plays nothing and breaks
// nothing; a skip still wins.
TEST(MusicSceneTest, MissingPieceLeavesOnlyASkip) {
  for (const std::string cut : {"my_music_save", "fl3", "button8"}) {
    SCOPED_TRACE(cut);
    mgtest::MiniGameFixture fixture = mgtest::MusicFixture();
    const std::string from = "id=\"" + cut + "\"";
    fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(), "id=\"gone\"");
    mgtest::MiniGameHost host;
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    host.Tick(600);
    EXPECT_EQ(host.Status(), kMiniGameActive);
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(host.CountSound(FormatString("once NOTE_RUNE%d", d)), 0) << d;
    host.PressButton("button1");
    host.PressButton("btn_skip");
    EXPECT_EQ(host.Status(), kMiniGameWon);
    host.SaveGame();
  }
}

}  // namespace
}  // namespace Orvo
