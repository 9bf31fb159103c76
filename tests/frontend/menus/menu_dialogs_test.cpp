// The quit, difficulty and options dialogs: what their buttons and keys do,
// the difficulty kept from the players' file and the description of the
// difficulty that stands (never another's), the options dialog's groups
// hidden by a forced window mode and by hard difficulty, the volumes changed
// at once, the players' file written only by "btnOptionDone", and the
// full-screen box following a switch made elsewhere.

#include <gtest/gtest.h>

#include "frontend/app/GameApp.h"
#include "frontend/dialogs/DifficultyDialog.h"
#include "frontend/dialogs/ExitDialog.h"
#include "frontend/dialogs/OptionsDialog.h"
#include "frontend/menu/MainMenu.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/controls/SceneProgress.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/menus/MenusTestSupport.h"

namespace Orvo::menus_test {
namespace {

class MenuDialogsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ASSERT_TRUE(gProfileStore.AddProfile(u"Anna"));
    gProfileStore.ApplyCurrent();
    gScreenModeChanged = false;
  }
  void TearDown() override {
    gScreenModeChanged = false;
    MenusTest::TearDown();
  }
  // Shown and faded in.
  template <class T>
  T* ShowFadedIn(DialogId id) {
    T* dialog = OpenDialog<T>(id, nullptr, nullptr);
    host.UpdateDialogs(31);
    return dialog;
  }
  static bool Visible(cDialog& dialog, const std::string& id) {
    return dialog.GetRoot()->FindObject(id)->mBaseTransform.mVisible;
  }
};

TEST_F(MenuDialogsTest, QuitEnterAndYesQuitEscAndOtherButtonsOnlyClose) {
  struct Case {
    const char* input;  // a button name, or "enter" / "esc"
    std::vector<int32_t> fades;
    const char* pressed;
  };
  for (const Case& c : {Case{"btnYes", {kScreenQuit}, "btnYes"}, Case{"enter", {kScreenQuit}, "btnYes"},
                        Case{"esc", {}, ""}, Case{"btnNo", {}, "btnNo"}}) {
    host.fades.clear();
    auto* exit = ShowFadedIn<cDlgExit>(kDialogExit);
    const std::string input = c.input;
    if (input == "enter") {
      exit->KeyUp(cDialog::kKeyEnter);
    } else if (input == "esc") {
      exit->KeyUp(cDialog::kKeyEscape);
    } else {
      exit->OnButtonClick(input);
    }
    exit->KeyUp(cDialog::kKeyEnter);  // closing: ignored
    EXPECT_EQ(host.fades, c.fades) << input;
    EXPECT_TRUE(exit->IsClosing()) << input;
    EXPECT_EQ(exit->GetPressedButton(), c.pressed) << input;
    host.UpdateDialogs(31);
    EXPECT_TRUE(host.OpenIds().empty()) << input;
  }
}

TEST_F(MenuDialogsTest, DifficultyButtonsSetTheSettingsAndThePlayerThenStartAGame) {
  struct Case {
    const char* input;
    int32_t startDifficulty;
    int32_t difficulty;
    bool tips;
  };
  for (const Case& c : {Case{"btnNormal", 1, 0, true}, Case{"btnHard", 0, 1, false}, Case{"btnBack", 1, 1, true},
                        Case{"enter", 1, 1, true}, Case{"enter", 0, 0, true}}) {
    gGameSettings.difficulty = c.startDifficulty;
    gGameSettings.tips = true;
    gCurrentProfile->difficulty = c.startDifficulty;
    gCurrentProfile->tips = 1;
    host.fades.clear();
    auto* dialog = ShowFadedIn<cDlgDifficulty>(kDialogDifficulty);
    const std::string input = c.input;
    if (input == "enter") {
      dialog->KeyUp(cDialog::kKeyEnter);
    } else {
      dialog->OnButtonClick(input);
    }
    dialog->OnButtonClick("btnHard");  // closing: ignored
    EXPECT_EQ(gGameSettings.difficulty, c.difficulty) << input;
    EXPECT_EQ(gGameSettings.tips, c.tips) << input;
    EXPECT_EQ(gCurrentProfile->difficulty, c.difficulty) << input;
    EXPECT_EQ(gCurrentProfile->tips, c.tips ? 1 : 0) << input;
    EXPECT_EQ(host.fades, std::vector<int32_t>{kScreenGame}) << input;
    host.UpdateDialogs(31);
  }
  auto* dialog = ShowFadedIn<cDlgDifficulty>(kDialogDifficulty);
  dialog->KeyUp(cDialog::kKeyEscape);
  EXPECT_EQ(host.fades, std::vector<int32_t>{kScreenGame}) << "Esc only closes";
  EXPECT_TRUE(dialog->IsClosing());
}

// Texts named by their keys.
class KeyTexts : public FrontEndServices {
 public:
  KeyTexts() { SetFrontEndServices(this); }
  ~KeyTexts() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override { return std::wstring(key.begin(), key.end()); }
};

// With nothing under the pointer the dialog tells what the difficulty that
// stands means (the one Enter keeps): the player's, or the settings' without
// a player; none for a difficulty no button offers, or a button that names
// no description.
TEST_F(MenuDialogsTest, DifficultyDescribesTheChoiceThatStandsOrNone) {
  KeyTexts texts;
  struct Case {
    const char* what;
    bool player;
    int32_t difficulty;
    bool normalDescribed;
    std::wstring shown;
  };
  // The players' cases first: the last ones delete the only player.
  const Case cases[] = {
      {"a player on normal", true, 0, true, L"NORMAL_HINT"},
      {"a player on hard", true, 1, true, L"HARD_HINT"},
      {"a player's difficulty no button offers", true, 7, true, L""},
      {"normal, whose button names no description", true, 0, false, L""},
      {"no player, the settings on normal", false, 0, true, L"NORMAL_HINT"},
      {"no player, the settings on hard", false, 1, true, L"HARD_HINT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.player && gCurrentProfile != nullptr) gProfileStore.DeleteProfile(u"Anna");
    ASSERT_EQ(gCurrentProfile != nullptr, c.player);
    gGameSettings.difficulty = c.difficulty;
    if (c.player) gCurrentProfile->difficulty = c.difficulty;
    const DialogEntry& entry = GetDialogEntry(kDialogDifficulty);
    auto* dialog = new cDlgDifficulty(entry.sceneName, entry.rootId, kDialogDifficulty, nullptr);
    SceneObject* normal = dialog->GetRoot()->FindObject("btnNormal");
    ASSERT_NE(normal, nullptr);
    if (!c.normalDescribed) RemoveProperty(*normal, "_sDescription");
    dialog->Show(nullptr);
    host.UpdateDialogs(31);
    auto* text = dynamic_cast<SceneText*>(dialog->GetRoot()->FindObject("dlgStartGame_hint"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->ShownText(), c.shown);
    // The scene is the one every later dialog shows.
    normal->SetProperty("_sDescription", "NORMAL_HINT");
    dialog->KeyUp(cDialog::kKeyEscape);
    host.UpdateDialogs(31);
  }
}

// The choice under the pointer is described, whatever the difficulty that
// stands; with none under it (the pointer off the buttons, or on one that is
// no choice) the difficulty that stands is. The pointer moves, presses and
// drags through the widget tree, as the player's does.
TEST_F(MenuDialogsTest, DifficultyDescribesTheChoiceUnderThePointerElseTheOneThatStands) {
  KeyTexts texts;
  // The main menu holds the scene, as in the game: every dialog shows the
  // same objects.
  const CMainMenu menu("menu", "Menu");
  struct Step {
    const char* what;
    const char* input;  // "move", "down", "up" or "drag"
    int32_t x, y;
    std::wstring shown;
  };
  struct Case {
    int32_t difficulty;
    std::vector<Step> steps;
  };
  // btnNormal stands at (400, 400), btnHard at (600, 400), btnBack at
  // (500, 500), each 160 x 40.
  const Case cases[] = {
      {0,
       {{"on hard", "move", 600, 400, L"HARD_HINT"},
        {"off every button", "move", 100, 100, L"NORMAL_HINT"},
        {"on normal", "move", 400, 400, L"NORMAL_HINT"},
        {"on back, which is no choice", "move", 500, 500, L"NORMAL_HINT"},
        {"on hard again", "move", 620, 410, L"HARD_HINT"},
        {"pressed on hard", "down", 620, 410, L"HARD_HINT"},
        {"dragged off hard", "drag", 100, 100, L"NORMAL_HINT"},
        {"released off it", "up", 100, 100, L"NORMAL_HINT"}}},
      {1,
       {{"on normal", "move", 400, 400, L"NORMAL_HINT"},
        {"off every button", "move", 100, 100, L"HARD_HINT"},
        {"on hard", "move", 600, 400, L"HARD_HINT"},
        {"straight from hard to normal", "move", 400, 400, L"NORMAL_HINT"},
        {"on back", "move", 500, 500, L"HARD_HINT"}}},
  };
  for (const Case& c : cases) {
    gGameSettings.difficulty = c.difficulty;
    gCurrentProfile->difficulty = c.difficulty;
    auto* dialog = ShowFadedIn<cDlgDifficulty>(kDialogDifficulty);
    auto* text = dynamic_cast<SceneText*>(dialog->GetRoot()->FindObject("dlgStartGame_hint"));
    ASSERT_NE(text, nullptr);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "standing " << c.difficulty << ", pointer " << step.what);
      const std::string input = step.input;
      if (input == "move") {
        host.manager.MouseMove(step.x, step.y);
      } else if (input == "down") {
        host.manager.MouseDown(step.x, step.y, 1);
      } else if (input == "drag") {
        host.manager.MouseDrag(step.x, step.y);
      } else {
        host.manager.MouseUp(step.x, step.y, 1);
      }
      host.UpdateDialogs(1);
      EXPECT_EQ(text->ShownText(), step.shown);
    }
    EXPECT_FALSE(dialog->IsClosing()) << "no click landed on a button";
    dialog->KeyUp(cDialog::kKeyEscape);
    host.UpdateDialogs(31);
  }
  // Closed with the pointer on normal, then opened again from elsewhere:
  // the hover the last dialog left is not the pointer's.
  gCurrentProfile->difficulty = 1;
  auto* dialog = ShowFadedIn<cDlgDifficulty>(kDialogDifficulty);
  auto* text = dynamic_cast<SceneText*>(dialog->GetRoot()->FindObject("dlgStartGame_hint"));
  host.manager.MouseMove(400, 400);
  ASSERT_EQ(text->ShownText(), L"NORMAL_HINT");
  dialog->KeyUp(cDialog::kKeyEscape);
  host.UpdateDialogs(31);
  host.manager.MouseMove(100, 100);  // to the menu's entry, unseen by the closed dialog
  EXPECT_EQ(ShowFadedIn<cDlgDifficulty>(kDialogDifficulty)->GetRoot()->FindObject("dlgStartGame_hint"), text);
  EXPECT_EQ(text->ShownText(), L"HARD_HINT");
}

TEST_F(MenuDialogsTest, EnterKeepsTheHardDifficultyOfAPlayerReadBackFromTheFile) {
  gCurrentProfile->difficulty = 1;
  gCurrentProfile->tips = 0;
  ASSERT_TRUE(gProfileStore.Save());
  // A restart: the store read back and its player applied.
  gProfileStore = ProfileStore();
  gGameSettings = GameSettings();
  ASSERT_TRUE(gProfileStore.Load(ProfileStore::kFileName));
  gProfileStore.ApplyCurrent();
  ShowFadedIn<cDlgDifficulty>(kDialogDifficulty)->KeyUp(cDialog::kKeyEnter);
  EXPECT_EQ(gCurrentProfile->difficulty, 1);
  EXPECT_EQ(gCurrentProfile->tips, 0);
  EXPECT_EQ(host.fades, std::vector<int32_t>{kScreenGame});
}

TEST_F(MenuDialogsTest, OptionsHideTheWindowModeWhenForcedAndTheTipsOnHard) {
  struct Case {
    bool forced;
    int32_t difficulty;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 1}}) {
    host.forced = c.forced;
    gCurrentProfile->difficulty = c.difficulty;
    auto* options = ShowFadedIn<cDlgOptions>(kDialogOptions);
    EXPECT_EQ(Visible(*options, "fullscreen"), !c.forced) << c.forced << c.difficulty;
    EXPECT_EQ(options->mFullScreenBox == nullptr, c.forced) << c.forced << c.difficulty;
    EXPECT_EQ(Visible(*options, "show_hint"), c.difficulty == 0) << c.forced << c.difficulty;
    EXPECT_EQ(options->mTipsBox == nullptr, c.difficulty == 1) << c.forced << c.difficulty;
    EXPECT_NE(options->mCursorBox, nullptr);
    options->Close();
    host.EndUpdate();
  }
}

TEST_F(MenuDialogsTest, OptionsShowThePlayersSettingsAndEveryChangeTakesEffectAtOnce) {
  gCurrentProfile->sfxVolume = 0.5f;
  gCurrentProfile->musicVolume = 0.25f;
  gCurrentProfile->ambientVolume = 1.0f;
  gCurrentProfile->fullScreen = 0;
  gCurrentProfile->customCursor = 1;
  gCurrentProfile->tips = 0;
  auto* options = ShowFadedIn<cDlgOptions>(kDialogOptions);
  EXPECT_FLOAT_EQ(options->mSoundSlider->mValue, 0.5f);
  EXPECT_FLOAT_EQ(options->mMusicSlider->mValue, 0.25f);
  EXPECT_FLOAT_EQ(options->mAmbientSlider->mValue, 1.0f);
  EXPECT_FALSE(options->mFullScreenBox->IsChecked());
  EXPECT_FALSE(options->mTipsBox->IsChecked());
  EXPECT_TRUE(options->mCursorBox->IsChecked());

  options->OnSliderChange("progressOptSound", 0.75f);
  options->OnSliderChange("progressOptMusic", 0.0f);
  options->OnSliderChange("progressOptAmbient", 0.5f);
  options->OnSliderChange("progressOther", 0.1f);
  EXPECT_EQ(host.volumes, (std::vector<std::string>{"sfx 0.75", "music 0.00", "ambient 0.50"}));
  EXPECT_FLOAT_EQ(gCurrentProfile->sfxVolume, 0.75f);
  EXPECT_FLOAT_EQ(gGameSettings.musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(gCurrentProfile->ambientVolume, 0.5f);

  options->OnCheckBoxChange("CheckFullScreen", true);
  options->OnCheckBoxChange("CheckTips", true);
  options->OnCheckBoxChange("CheckCursor", false);
  EXPECT_EQ(host.modeSwitches, std::vector<bool>{false}) << "to full screen";
  EXPECT_EQ(gCurrentProfile->fullScreen, 1);
  EXPECT_EQ(gCurrentProfile->tips, 1);
  EXPECT_TRUE(gGameSettings.tips);
  EXPECT_EQ(gCurrentProfile->customCursor, 0);
  EXPECT_EQ(host.cursors, std::vector<bool>{false});
  EXPECT_TRUE(options->mFullScreenBox->IsChecked());
  EXPECT_FALSE(options->mCursorBox->IsChecked());
}

TEST_F(MenuDialogsTest, OnlyDoneWritesThePlayersFileEscKeepsTheValuesInMemory) {
  ASSERT_TRUE(gProfileStore.Save());
  auto fileVolume = [this] {
    ProfileStore reread;
    reread.Load(ProfileStore::kFileName);
    return reread.GetCurrent()->sfxVolume;
  };
  ASSERT_FLOAT_EQ(fileVolume(), 1.0f);

  auto* options = ShowFadedIn<cDlgOptions>(kDialogOptions);
  options->OnSliderChange("progressOptSound", 0.25f);
  options->OnButtonClick("btnOther");
  EXPECT_FALSE(options->IsClosing()) << "other buttons neither close nor save";
  options->KeyUp(cDialog::kKeyEscape);
  host.UpdateDialogs(31);
  EXPECT_TRUE(host.OpenIds().empty());
  EXPECT_EQ(host.tipsApplied, 1) << "the game screen's tips follow the close";
  EXPECT_FLOAT_EQ(fileVolume(), 1.0f);
  EXPECT_FLOAT_EQ(gCurrentProfile->sfxVolume, 0.25f);

  options = ShowFadedIn<cDlgOptions>(kDialogOptions);
  EXPECT_FLOAT_EQ(options->mSoundSlider->mValue, 0.25f);
  options->OnSliderChange("progressOptSound", 0.5f);
  options->OnButtonClick("btnOptionDone");
  EXPECT_FLOAT_EQ(fileVolume(), 0.5f) << "written at the click";
  EXPECT_TRUE(options->IsClosing());
}

TEST_F(MenuDialogsTest, AWindowModeSwitchedElsewhereReachesTheBoxAtTheNextUpdate) {
  gCurrentProfile->fullScreen = 1;
  gScreenModeChanged = true;
  auto* options = OpenDialog<cDlgOptions>(kDialogOptions, nullptr, nullptr);
  EXPECT_FALSE(gScreenModeChanged) << "cleared by the show";
  ASSERT_TRUE(options->mFullScreenBox->IsChecked());
  // Alt+Enter: the application switched and recorded the mode.
  gCurrentProfile->fullScreen = 0;
  gScreenModeChanged = true;
  EXPECT_TRUE(options->mFullScreenBox->IsChecked());
  host.UpdateDialogs();
  EXPECT_FALSE(options->mFullScreenBox->IsChecked());
  EXPECT_FALSE(gScreenModeChanged);
}

}  // namespace
}  // namespace Orvo::menus_test
