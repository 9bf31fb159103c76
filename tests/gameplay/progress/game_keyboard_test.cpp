// The game screen's keys: the typed keyword (whole, in pieces, with wrong
// letters, read from the setting) switches the debug mode; the digits (to
// locations the content has) and Escape work in any mode; the debug keys do nothing until the keyword is
// typed, then each has its effect; the location scene sees every release
// before the screen reacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/settings/Registry.h"
#include "core/util/StringUtils.h"
#include "gameplay/screen/GameKeyboard.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "scene/model/SceneTextHelpers.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"
#include "tests/gameplay/screen/GameScreenTestSupport.h"

namespace Orvo {
namespace game_keyboard_test {

constexpr int32_t kEscape = 27;
constexpr int32_t kF1 = 112;
constexpr int32_t kF5 = 116;

// A mini-game that counts the skips asked of it.
class SkipCountingGame : public SceneBaseGame {
 public:
  SkipCountingGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { mTypeId = kTypeId; }
  void Skip() override { ++skips; }
  int skips = 0;
};

// A location object that writes down what the screen had done when the key
// reached it.
class KeyWatcher : public SceneObject {
 public:
  KeyWatcher(AnimationCore* owner, bool init) : SceneObject(owner, init) {}
  void KeyUp(int32_t key) override {
    seen.push_back(std::to_string(key) + (gPauseMenuOpen ? " menu" : "") +
                   (gGame != nullptr && gGame->mExitZoneDebug ? " zones" : ""));
  }
  std::vector<std::string> seen;
};

class GameKeyboardTest : public gamescreen_test::GameScreenTest {
 protected:
  void TearDown() override {
    GameScreenTest::TearDown();
    gDebugMode = false;
    gTypedKeyBuffer.clear();
    SetDebugKeyword(L"");
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) game->KeyChar(c);
  }
  void Press(int32_t key) { game->KeyUp(key); }
  void TurnDebugOn() {
    Type(kDefaultDebugKeyword);
    ASSERT_TRUE(gDebugMode);
  }
  SceneObject* Location(const std::string& id) { return game->GetLocationRoot()->FindObject(id); }
  static bool Shown(const SceneObject* object) { return object->mBaseTransform.mVisible; }
  // An interface object the fixture lacks, hidden.
  SceneObject* AddInterfaceObject(const std::string& id) {
    auto* object = new SceneObject(game.get(), true);
    object->mId = id;
    game->GetRoot()->AddChildLast(object);
    object->SetVisible(false);
    return object;
  }
};

TEST_F(GameKeyboardTest, TheKeywordSwitchesTheDebugModeOnlyWhenItEndsTheTypedCharacters) {
  struct Case {
    std::vector<std::wstring> pieces;  // typed one after the other, with updates between
    bool debugAfter;
  };
  const Case cases[] = {
      {{L"vormk"}, true},
      {{L"vormk", L"vormk"}, false},       // typed twice: on and off again
      {{L"vo", L"rm", L"k"}, true},        // in pieces
      {{L"xyzvormk"}, true},               // only the end counts
      {{L"vorvormk"}, true},
      {{L"vormx"}, false},
      {{L"vor", L"x", L"mk"}, false},      // a wrong letter in between
      {{L"VORMK"}, false},
      {{L"vormkvormx"}, true},             // the match emptied the buffer: "vormx" is new
      {{L"vorm", L"k", L"vo", L"rmk"}, false},
  };
  for (const Case& c : cases) {
    gDebugMode = false;
    gTypedKeyBuffer.clear();
    for (const std::wstring& piece : c.pieces) {
      Type(piece);
      game->Update();
    }
    EXPECT_EQ(gDebugMode, c.debugAfter) << testing::PrintToString(c.pieces);
  }
}

TEST_F(GameKeyboardTest, TheKeywordIsReadFromTheSettingWhenTheDialogServicesAreInstalled) {
  progress_testing::ProgressTempFolder folder;
  UseRegistryFile(folder.Path("settings.ini"));
  {
    // Without an application the default word stands.
    InstallScreenDialogServices(&dialogServices);
    EXPECT_EQ(GetDebugKeyword(), kDefaultDebugKeyword);
  }
  auto app = std::make_unique<OrvoAppBase>();
  app->mRegistryKey = "Silvaquen";
  InstallScreenDialogServices(&dialogServices);
  EXPECT_EQ(GetDebugKeyword(), kDefaultDebugKeyword);  // not set yet

  ASSERT_TRUE(app->WriteRegistryString(kDebugKeywordSetting, "plugh"));
  InstallScreenDialogServices(&dialogServices);
  EXPECT_EQ(GetDebugKeyword(), L"plugh");
  Type(L"vormk");
  EXPECT_FALSE(gDebugMode);
  Type(L"plugh");
  EXPECT_TRUE(gDebugMode);

  // An empty or non-text value is no keyword: the default comes back.
  ASSERT_TRUE(app->WriteRegistryString(kDebugKeywordSetting, ""));
  InstallScreenDialogServices(&dialogServices);
  EXPECT_EQ(GetDebugKeyword(), kDefaultDebugKeyword);
  ASSERT_TRUE(app->WriteRegistryInt(kDebugKeywordSetting, 7));
  InstallScreenDialogServices(&dialogServices);
  EXPECT_EQ(GetDebugKeyword(), kDefaultDebugKeyword);
  app.reset();
  CloseRegistryStore();
}

TEST_F(GameKeyboardTest, DigitsJumpToTheirLocationsInAnyModeButNotDuringAChange) {
  // The fixture's content with every jump location in it.
  progress_testing::ProgressTempFolder folder;
  const std::filesystem::path content = folder.Path("content");
  std::filesystem::copy(SILVA_TEST_DATA_DIR "/screen", content, std::filesystem::copy_options::recursive);
  for (const char* added : {"loc1_1_final_slide", "loc_26_slideshow", "outro_main"}) {
    std::filesystem::copy_file(content / "data" / "loc_b.xml", content / "data" / (std::string(added) + ".xml"));
  }
  std::filesystem::current_path(content);

  const struct {
    int32_t key;
    const char* location;
  } jumps[] = {{'1', "intro_main"}, {'2', "loc1_1_final_slide"}, {'3', "loc_26_slideshow"}, {'4', "outro_main"}};
  for (bool debug : {false, true}) {
    gDebugMode = debug;
    for (const auto& jump : jumps) {
      GoTo("loc_a");
      Press(jump.key);
      EXPECT_EQ(game->mLocationName, jump.location) << jump.key;
      EXPECT_NE(game->mFadeState, 0);  // through the normal change, with its fade
      Press(jump.key == '1' ? '2' : '1');
      EXPECT_EQ(game->mLocationName, jump.location) << "ignored during the change";
      FinishFade();
    }
  }
  std::filesystem::current_path(SILVA_TEST_DATA_DIR "/screen");
}

TEST_F(GameKeyboardTest, ADigitWhoseLocationTheContentLacksLeavesThePlayerWhereHeIs) {
  // The fixture has "intro_main" only.
  const struct {
    int32_t key;
    const char* location;
    bool present;
  } keys[] = {{'1', "intro_main", true},
              {'2', "loc1_1_final_slide", false},
              {'3', "loc_26_slideshow", false},
              {'4', "outro_main", false}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.location);
    GoTo("loc_b");
    Press(k.key);
    if (k.present) {
      EXPECT_EQ(game->mLocationName, k.location);
      FinishFade();
      continue;
    }
    EXPECT_EQ(game->mLocationName, "loc_b");
    EXPECT_EQ(game->mFadeState, 0) << "no change started";
    ASSERT_NE(game->GetLocationRoot(), nullptr);
    ASSERT_FALSE(console.GetLines().empty());
    EXPECT_NE(console.GetLines().back().text.find(StringToWide(k.location)), std::wstring::npos)
        << "no debug line names the missing location";
  }
}

TEST_F(GameKeyboardTest, EscapeOpensThePauseMenuInAnyMode) {
  for (bool debug : {false, true}) {
    gPauseMenuOpen = false;
    gDebugMode = debug;
    Press(kEscape);
    EXPECT_TRUE(gPauseMenuOpen) << debug;
  }
}

TEST_F(GameKeyboardTest, TheLocationSceneSeesEveryReleaseBeforeTheScreenReacts) {
  auto* watcher = new KeyWatcher(game->mLocationHost.get(), true);
  watcher->mId = "watcher";
  game->GetLocationRoot()->AddChildLast(watcher);
  watcher->SetVisible(true);  // takes input
  TurnDebugOn();
  Press(kF5);
  Press(kEscape);
  Press('A');
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"116", "27 zones", "65 menu zones"}));
}

TEST_F(GameKeyboardTest, DebugKeysAreInertUntilTheKeywordIsTyped) {
  GoTo("keys_debug");
  SceneObject* map = AddInterfaceObject("btnMap");
  game->mPhase = "p1";
  frontEnd.tips = false;
  const int32_t chargeBefore = game->GetHintBar().GetCharge();
  const size_t logBefore = console.GetLines().size();
  for (int32_t key : std::initializer_list<int32_t>{'H', 'M', 'S', 'T', 'W', kF1, kF5}) Press(key);
  EXPECT_FALSE(game->mHintButtonShown);
  EXPECT_FALSE(game->mDebugButtons);
  EXPECT_FALSE(game->mDebugObjects);
  EXPECT_FALSE(game->mExitZoneDebug);
  EXPECT_FALSE(Shown(map));
  EXPECT_FALSE(Shown(Location("secret_note")));
  EXPECT_FALSE(Shown(Location("to_hall")));
  EXPECT_EQ(Var("won_p1"), 0);
  EXPECT_EQ(game->GetHintBar().GetCharge(), chargeBefore);
  EXPECT_EQ(console.GetLines().size(), logBefore);

  TurnDebugOn();
  for (int32_t key : std::initializer_list<int32_t>{'H', 'M', 'S', 'W', kF1, kF5}) Press(key);
  EXPECT_TRUE(game->mHintButtonShown);
  EXPECT_FALSE(game->mDebugButtons);  // H and M each turned it
  EXPECT_FALSE(Shown(map));
  EXPECT_TRUE(game->mDebugObjects);
  EXPECT_TRUE(game->mExitZoneDebug);
  EXPECT_TRUE(Shown(Location("secret_note")));
  EXPECT_TRUE(Shown(Location("to_hall")));
  EXPECT_EQ(Var("won_p1"), 1);
  EXPECT_EQ(game->GetHintBar().GetCharge(), game->GetHintBar().GetRechargeTime() - 1);
}

TEST_F(GameKeyboardTest, HAndMTurnTheDebugButtonsAndShowTheMapAndMaskButtons) {
  SceneObject* map = AddInterfaceObject("btnMap");
  SceneObject* mask = AddInterfaceObject("btnMask");
  TurnDebugOn();
  Press('M');
  EXPECT_TRUE(game->mDebugButtons);
  EXPECT_TRUE(Shown(map));
  EXPECT_TRUE(Shown(mask));
  Press('M');
  EXPECT_FALSE(Shown(map));
  EXPECT_FALSE(Shown(mask));
  // H shows the hint button and turns the flag, not the buttons.
  Press('H');
  EXPECT_TRUE(game->mHintButtonShown);
  EXPECT_TRUE(game->mDebugButtons);
  EXPECT_FALSE(Shown(map));
  Press('H');
  EXPECT_TRUE(game->mHintButtonShown);
  EXPECT_FALSE(game->mDebugButtons);
  // Without the buttons M only turns the flag.
  game->GetRoot()->DetachChild(map);
  delete map;
  Press('M');
  EXPECT_TRUE(game->mDebugButtons);
  EXPECT_TRUE(Shown(mask));
}

TEST_F(GameKeyboardTest, QSkipsTheMiniGameOnTopOfTheLocationOnly) {
  TurnDebugOn();
  Press('Q');  // no layer open: nothing
  AnimationCore& host = *game->mLocationHost;
  auto* miniGame = new SkipCountingGame(&host, true);
  miniGame->mId = "puzzle";
  game->GetLocationRoot()->AddChildLast(miniGame);
  auto* panel = new SceneObject(&host, true);
  panel->mId = "panel";
  game->GetLocationRoot()->AddChildLast(panel);

  host.PushLayer(miniGame);
  Press('Q');
  EXPECT_EQ(miniGame->skips, 1);
  host.PushLayer(panel);  // a plain layer above it
  Press('Q');
  EXPECT_EQ(miniGame->skips, 1);
  host.PopLayer(panel);
  gDebugMode = false;
  Press('Q');
  EXPECT_EQ(miniGame->skips, 1);
  host.PopLayer(miniGame);
}

TEST_F(GameKeyboardTest, SReadiesAChargingBarAtTheNextUpdateOnly) {
  Enter("loc_a");
  frontEnd.tips = false;  // the charge is not held
  TurnDebugOn();
  HintBar& bar = game->GetHintBar();
  Press('S');
  game->Update();
  EXPECT_EQ(bar.GetState(), HintBar::kJustReady);
  game->Update();
  ASSERT_TRUE(bar.IsReady());
  Press('S');  // ready: unchanged
  EXPECT_EQ(bar.GetCharge(), 0);
  bar.Spend();
  game->Update();
  const int32_t spentCharge = bar.GetCharge();
  Press('S');  // emptying after a hint: unchanged
  EXPECT_EQ(bar.GetState(), HintBar::kSpent);
  EXPECT_EQ(bar.GetCharge(), spentCharge);
}

TEST_F(GameKeyboardTest, TLogsTheTaskListLineByLine) {
  ASSERT_TRUE(game->mTaskList.Load(std::string(SILVA_TEST_DATA_DIR) + "/progress/task_story.xml"));
  TurnDebugOn();
  const size_t before = console.GetLines().size();
  Press('T');
  const std::vector<DebugConsoleLine>& lines = console.GetLines();
  ASSERT_GT(lines.size(), before + 1);
  EXPECT_EQ(lines[before].text, L"(story) deactive sequence");
  EXPECT_EQ(lines[before + 1].text.rfind(L"\t(intro) ", 0), 0u);
  for (size_t i = before; i < lines.size(); ++i) EXPECT_EQ(lines[i].text.find(L'\n'), std::wstring::npos);
}

TEST_F(GameKeyboardTest, WWinsTheCurrentPhaseOfTheLocation) {
  GoTo("keys_debug");
  TurnDebugOn();
  game->mPhase = "p2";
  Press('W');
  EXPECT_EQ(Var("won_p1"), 0);
  game->mPhase = "p1";
  Press('W');
  Press('W');
  EXPECT_EQ(Var("won_p1"), 2);
}

TEST_F(GameKeyboardTest, F1ShowsTheDebugObjectsAndHidesThemOnTheNextPress) {
  GoTo("keys_debug");
  ASSERT_FALSE(Shown(Location("secret_note")));  // scene loading hid it
  TurnDebugOn();
  Press(kF1);
  EXPECT_TRUE(Shown(Location("secret_note")));
  EXPECT_TRUE(Shown(Location("secret_map")));  // "true" counts too
  EXPECT_FALSE(Shown(Location("plain_hidden")));
  Press(kF1);
  EXPECT_FALSE(Shown(Location("secret_note")));
  EXPECT_FALSE(Shown(Location("secret_map")));
  EXPECT_FALSE(game->mDebugObjects);
}

TEST_F(GameKeyboardTest, F5RevealsTheHiddenExitZonesAndHidesExactlyThoseAgain) {
  TurnDebugOn();
  Press(kF5);  // on before the location: it applies to every new one
  GoTo("keys_debug");
  for (const char* id : {"to_hall", "to_cellar"}) {
    EXPECT_TRUE(Shown(Location(id))) << id;
    EXPECT_EQ(GetProperty(*Location(id), "_bCheat"), "1") << id;
  }
  EXPECT_TRUE(Shown(Location("to_garden")));
  EXPECT_FALSE(Location("to_garden")->HasProperty("_bCheat"));
  EXPECT_FALSE(Shown(Location("barn")));

  Location("to_hall")->SetProperty("_bCheat", "0");  // shown by the scene meanwhile: no longer ours
  Press(kF5);
  EXPECT_FALSE(game->mExitZoneDebug);
  EXPECT_TRUE(Shown(Location("to_hall")));
  EXPECT_FALSE(Shown(Location("to_cellar")));
  EXPECT_EQ(GetProperty(*Location("to_cellar"), "_bCheat"), "0");
  EXPECT_TRUE(Shown(Location("to_garden")));

  Press(kF5);
  Press(kF5);
  EXPECT_FALSE(Shown(Location("to_cellar")));
}

}  // namespace game_keyboard_test
}  // namespace Orvo
