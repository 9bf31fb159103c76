// The pause menu: Esc on the game screen opens it and Esc, Enter or
// "btnContinue" resume the game once (sounds, location, cursor), however
// often they come during the fade-out; nothing opens in a cut-scene or over
// another dialog, the window's focus included; "btnExit" writes the progress
// file before the fade to the main menu, and a new game screen resumes
// that game; "btnOptions" opens the game's options above the menu.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/sound/SoundManager.h"
#include "frontend/dialogs/OptionsDialog.h"
#include "frontend/gamedialogs/JournalDialog.h"
#include "frontend/gamedialogs/PauseMenu.h"
#include "frontend/screens/ScreenIndex.h"
#include "gameplay/progress/ProgressFile.h"
#include "tests/frontend/gamedialogs/GameDialogsTestSupport.h"

namespace Orvo::gamedialogs_test {
namespace {

// A sound the game screen remembers, playing or stopped.
struct RecordedSound : SoundInstance {
  void Release() override { released = true; }
  void SetBaseVolume(double) override {}
  void SetBasePan(int32_t) override {}
  void AdjustPitch(double) override {}
  void SetVolume(double) override {}
  void SetPan(int32_t) override {}
  bool Play(bool /*loop*/, bool /*autoRelease*/) override {
    playing = true;
    ++starts;
    return true;
  }
  void Stop() override { playing = false; }
  bool IsPlaying() override { return playing; }
  bool IsReleased() override { return released; }
  double GetVolume() override { return 1.0; }

  bool playing = true;
  bool released = false;
  int starts = 0;
};

// Counts the location's pause and resume notices.
class PauseCounter : public SceneObject {
 public:
  PauseCounter() : SceneObject(nullptr, true) {}
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
  int pauses = 0;
  int resumes = 0;
};

class PauseMenuTest : public GameDialogsTest {
 protected:
  void SetUp() override {
    GameDialogsTest::SetUp();
    GoTo("loc_a");
    game->mSounds.push_back(SoundRecord{windHeld, "wind", 0.5f, true});
    counter = new PauseCounter();
    counter->mId = "pause_counter";
    game->GetLocationRoot()->AddChildLast(counter);
  }
  void TearDown() override {
    game->mSounds.clear();
    GameDialogsTest::TearDown();
  }
  cDlgGameMenu* PressEscape() {
    game->KeyUp(cDialog::kKeyEscape);
    return FadedIn<cDlgGameMenu>(kDialogGameMenu);
  }

  // Lent as the sound manager lends: the game screen keeps a reference.
  std::shared_ptr<RecordedSound> windHeld = std::make_shared<RecordedSound>();
  RecordedSound& wind = *windHeld;
  PauseCounter* counter = nullptr;  // owned by the location scene
};

TEST_F(PauseMenuTest, EscapeOpensItAndEscapeEnterOrContinueResumeTheGameOnce) {
  for (const char* input : {"esc", "enter", "btnContinue"}) {
    const std::string how = input;
    const size_t cursors = gSceneStateManager->GetCursorStackSize();
    const int pauses = counter->pauses, resumes = counter->resumes, starts = wind.starts;
    cDlgGameMenu* menu = PressEscape();
    ASSERT_NE(menu, nullptr) << how;
    EXPECT_TRUE(gPauseMenuOpen) << how;
    EXPECT_FALSE(wind.playing) << how;
    EXPECT_EQ(counter->pauses, pauses + 1) << how;
    EXPECT_EQ(gSceneStateManager->GetCursorStackSize(), cursors + 1) << how;

    // Twice, as an impatient player does during the fade-out.
    for (int press = 0; press < 2; ++press) {
      if (how == "esc") {
        menu->KeyUp(cDialog::kKeyEscape);
      } else if (how == "enter") {
        menu->KeyUp(cDialog::kKeyEnter);
      } else {
        menu->OnButtonClick(how);
      }
    }
    EXPECT_TRUE(menu->IsClosing()) << how;
    EXPECT_FALSE(gPauseMenuOpen) << how;
    EXPECT_TRUE(wind.playing) << how;
    EXPECT_EQ(wind.starts, starts + 1) << how;
    EXPECT_EQ(counter->resumes, resumes + 1) << how;
    EXPECT_EQ(gSceneStateManager->GetCursorStackSize(), cursors) << how;
    EXPECT_EQ(host->clicks, 1) << how;
    host->UpdateDialogs(31);
    EXPECT_TRUE(host->OpenIds().empty()) << how;
    EXPECT_FALSE(Shown(SceneObjectOf("menu_game"))) << how;
    host->clicks = 0;
  }
}

TEST_F(PauseMenuTest, OtherKeysAndButtonsLeaveItOpen) {
  cDlgGameMenu* menu = PressEscape();
  menu->KeyUp('a');
  menu->OnButtonClick("btnUnknown");
  EXPECT_FALSE(menu->IsClosing());
  EXPECT_TRUE(gPauseMenuOpen);
}

TEST_F(PauseMenuTest, NothingOpensInACutSceneOrOverAnotherDialog) {
  game->ChangeInterface("INT_ANIM", "", "", "", "", false);
  game->OpenGameMenu(false);  // the window lost the focus
  EXPECT_TRUE(host->OpenIds().empty());
  EXPECT_FALSE(gPauseMenuOpen);
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);

  game->OpenGameMenu(true);  // the window got the focus
  EXPECT_TRUE(host->OpenIds().empty());

  // The journal, the map or the game's options are up: losing the focus
  // opens nothing over them.
  struct Case {
    const char* name;
    int32_t id;
  };
  for (const Case& c : {Case{"journal", kDialogBook}, Case{"map", kDialogMap}, Case{"options", kDialogGameOptions}}) {
    const std::string name = c.name;
    if (name == "journal") game->OnButtonClick("btnBook");
    if (name == "map") game->OpenMap();
    if (name == "options") OpenDialog<cDlgOptions>(kDialogGameOptions, nullptr, game.get());
    ASSERT_EQ(host->OpenIds(), std::vector<int32_t>{c.id}) << name;
    game->OpenGameMenu(false);
    EXPECT_EQ(host->OpenIds(), std::vector<int32_t>{c.id}) << name;
    EXPECT_FALSE(gPauseMenuOpen) << name;
    host->Open<cDialog>(c.id)->BeginClose();
    host->UpdateDialogs(31);
  }
  game->OpenGameMenu(false);
  EXPECT_EQ(host->OpenIds(), std::vector<int32_t>{kDialogGameMenu});
  EXPECT_TRUE(gPauseMenuOpen);
}

TEST_F(PauseMenuTest, ExitWritesTheProgressBeforeTheFadeAndANewScreenResumesThatGame) {
  const std::string saved = ProgressFilePath(std::string("tester"));
  std::filesystem::remove(saved);
  cDlgGameMenu* menu = PressEscape();
  menu->OnButtonClick("btnExit");
  menu->OnButtonClick("btnExit");  // during the fade-out: nothing more
  menu->KeyUp(cDialog::kKeyEscape);
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(host->fades, std::vector<int32_t>{kScreenMainMenu});
  EXPECT_EQ(host->clicks, 1);
  EXPECT_TRUE(game->mSounds.empty());
  EXPECT_TRUE(wind.released);
  EXPECT_EQ(menu->GetPressedButton(), "btnExit");

  // The main menu's "play" builds a new game screen over the saved game.
  host.reset();
  game.reset();
  frontEnd.inProgress = true;
  host = std::make_unique<TestDialogHost>();
  game = std::make_unique<cGame>("interface", "Root");
  FinishFade();
  EXPECT_EQ(game->GetLocationName(), "loc_a");
  EXPECT_FALSE(gPauseMenuOpen);
}

TEST_F(PauseMenuTest, OptionsOpenAboveTheMenuWhichStaysUp) {
  cDlgGameMenu* menu = PressEscape();
  menu->OnButtonClick("btnOptions");
  auto* options = host->Open<cDlgOptions>(kDialogGameOptions);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetParentDialog(), menu);
  EXPECT_EQ(options->GetOwner(), game.get());
  EXPECT_FALSE(menu->IsClosing());
  options->OnButtonClick("btnOptionDone");
  host->UpdateDialogs(31);
  EXPECT_EQ(host->OpenIds(), std::vector<int32_t>{kDialogGameMenu});
  EXPECT_TRUE(gPauseMenuOpen);
}

}  // namespace
}  // namespace Orvo::gamedialogs_test
