// The main menu: the entries' highlight over 100 updates, a click as a press
// and a release on the same entry, the fireflies born only around a hovered
// entry, the dialogs each entry opens, the player-name dialog it opens once
// by itself, the greeting, and the hover its scene drops under a dialog.

#include <gtest/gtest.h>

#include "frontend/dialogs/DifficultyDialog.h"
#include "frontend/dialogs/ProfileDialogs.h"
#include "frontend/menu/MainMenu.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/menus/MenusTestSupport.h"

namespace Orvo::menus_test {
namespace {

class MainMenuTest : public MenusTest {
 protected:
  void AddPlayer(const std::u16string& name) {
    ASSERT_TRUE(gProfileStore.AddProfile(name));
    gProfileStore.ApplyCurrent();
  }
  std::unique_ptr<CMainMenu> MakeMenu() { return std::make_unique<CMainMenu>("menu", "Menu"); }
  static MainMenuItem& Entry(CMainMenu& menu, const std::string& name) {
    for (MainMenuItem& item : menu.mItems) {
      if (item.mName == name) return item;
    }
    throw std::runtime_error("no entry " + name);
  }
  static int32_t HighlightAlpha(CMainMenu& menu, const std::string& name) {
    return Entry(menu, name).mSelect->mEffectiveColor.mAlpha;
  }
  static ScenePoint HighlightPosition(CMainMenu& menu, const std::string& name) {
    return Entry(menu, name).mSelect->mCombinedTransform.mPosition;
  }
};

TEST_F(MainMenuTest, HighlightComesUpOverAHundredUpdatesAndGoesAsSlowly) {
  AddPlayer(u"Anna");
  auto menu = MakeMenu();
  ASSERT_EQ(menu->mItems.size(), 4u);
  EXPECT_EQ(host.music, std::vector<int32_t>{6});
  for (const MainMenuItem& item : menu->mItems) {
    ASSERT_NE(item.mSelect, nullptr) << item.mName;
    EXPECT_EQ(item.mSelect->mEffectiveColor.mAlpha, 0) << item.mName;
  }
  struct Case {
    int updates;  // in total since the move
    int32_t alpha;
    bool animating;
  };
  auto run = [&menu](const std::vector<Case>& cases, const char* phase) {
    int done = 0;
    for (const Case& c : cases) {
      for (; done < c.updates; ++done) menu->Update();
      EXPECT_EQ(HighlightAlpha(*menu, "play"), c.alpha) << phase << " " << c.updates;
      EXPECT_EQ(Entry(*menu, "play").mAnim->mPlayer.IsRunning(), c.animating) << phase << " " << c.updates;
      EXPECT_EQ(HighlightAlpha(*menu, "options"), 0) << phase << " " << c.updates;
    }
  };
  menu->MouseMove(210, 190);
  // The first update turns the entry on; the counter climbs by 10 from the
  // second, and 255 x counter / 1000 is the alpha.
  run({{1, 0, true}, {2, 2, true}, {51, 127, true}, {100, 252, true}, {101, 255, true}, {150, 255, true}}, "up");
  menu->MouseMove(600, 700);
  run({{1, 255, false}, {2, 252, false}, {51, 127, false}, {101, 0, false}, {120, 0, false}}, "down");
}

TEST_F(MainMenuTest, AClickIsAPressAndAReleaseOnTheSameEntry) {
  AddPlayer(u"Anna");
  auto menu = MakeMenu();
  menu->MouseMove(200, 200);
  menu->MouseDown(200, 200, 1);
  EXPECT_EQ(HighlightPosition(*menu, "play").mX, 2.0f);
  EXPECT_EQ(HighlightPosition(*menu, "play").mY, 2.0f);
  menu->MouseDrag(600, 700);
  EXPECT_EQ(HighlightPosition(*menu, "play").mX, 0.0f) << "moving off lets the highlight go back";
  menu->MouseUp(200, 500, 1);  // released on "exit"
  EXPECT_TRUE(host.OpenIds().empty());
  EXPECT_EQ(menu->mPressed, nullptr);

  menu->MouseDown(200, 200, 1);
  menu->MouseDrag(600, 700);
  menu->MouseDrag(250, 210);
  EXPECT_EQ(HighlightPosition(*menu, "play").mX, 2.0f) << "moving back presses it again";
  EXPECT_EQ(HighlightPosition(*menu, "play").mY, 2.0f);
  menu->MouseUp(250, 210, 1);
  EXPECT_EQ(HighlightPosition(*menu, "play").mX, 0.0f);
  EXPECT_EQ(host.OpenIds(), std::vector<int32_t>{kDialogDifficulty});
}

TEST_F(MainMenuTest, FirefliesAreBornOnlyAroundAHoveredEntry) {
  AddPlayer(u"Anna");
  auto menu = MakeMenu();
  menu->MouseMove(600, 700);
  for (int i = 0; i < 100; ++i) menu->Update();
  EXPECT_EQ(menu->mParticles->CountLive(), 0) << "nothing hovered, nothing born";

  menu->MouseMove(200, 300);  // "options": 200 x 60 around (200, 300)
  for (int i = 0; i < 10; ++i) {
    menu->Update();
    // Born inside the entry this very update, each moved by at most its
    // speed (1.5) and one step of the pull.
    for (Particle* p = menu->mParticles->GetFirstLive(); p != nullptr; p = p->next) {
      if (p->age > 10) continue;
      EXPECT_GE(p->position.mX, 100.0f - 4.0f);
      EXPECT_LE(p->position.mX, 300.0f + 4.0f);
      EXPECT_GE(p->position.mY, 270.0f - 4.0f);
      EXPECT_LE(p->position.mY, 330.0f + 4.0f);
    }
  }
  for (int i = 0; i < 90; ++i) menu->Update();
  const int born = menu->mParticles->CountLive();
  EXPECT_GE(born, 28) << "30 a second";
  EXPECT_LE(born, 31);

  menu->MouseMove(600, 700);
  for (int i = 0; i < 100; ++i) menu->Update();
  EXPECT_LE(menu->mParticles->CountLive(), born) << "none born after the pointer left";
  for (int i = 0; i < 100; ++i) menu->Update();
  EXPECT_EQ(menu->mParticles->CountLive(), 0) << "each lives 1 to 2 seconds";
}

TEST_F(MainMenuTest, EachEntryOpensItsDialogOnlyWithAPlayer) {
  struct Case {
    const char* name;
    int32_t dialog;  // 0: none
  };
  const Case cases[] = {{"play", kDialogDifficulty}, {"options", kDialogOptions}, {"credits", kDialogCredits},
                        {"exit", kDialogExit},       {"btnProfile", kDialogProfiles}, {"Play", 0},
                        {"HelloText", 0}};
  {
    auto menu = MakeMenu();
    menu->mProfileDialogOpen = true;  // keeps the name dialog away
    for (const Case& c : cases) menu->OnButtonClick(c.name);
    EXPECT_TRUE(host.OpenIds().empty()) << "no player, no dialog";
  }
  AddPlayer(u"Anna");
  for (const Case& c : cases) {
    auto menu = MakeMenu();
    menu->OnButtonClick(c.name);
    EXPECT_EQ(host.OpenIds(), c.dialog != 0 ? std::vector<int32_t>{c.dialog} : std::vector<int32_t>{}) << c.name;
    auto* dialog = host.Open(c.dialog);
    if (dialog != nullptr) {
      EXPECT_EQ(dialog->GetOwner(), menu.get()) << c.name;
      dialog->Close();
    }
    EXPECT_EQ(menu->mProfileDialogOpen, std::string(c.name) == "btnProfile") << c.name;
    host.EndUpdate();
  }
  EXPECT_TRUE(host.fades.empty());
}

// The credits close with Esc or Enter as the options do; other keys leave
// them open.
TEST_F(MainMenuTest, EscOrEnterClosesTheCredits) {
  AddPlayer(u"Anna");
  for (const auto& [key, closes] : {std::pair{cDialog::kKeyEscape, true}, std::pair{cDialog::kKeyEnter, true},
                                    std::pair{int32_t{'A'}, false}}) {
    auto menu = MakeMenu();
    menu->OnButtonClick("credits");
    auto* credits = host.Open(kDialogCredits);
    ASSERT_NE(credits, nullptr);
    host.UpdateDialogs(31);
    credits->KeyUp(key);
    EXPECT_EQ(credits->IsClosing(), closes) << key;
    credits->Close();
    host.EndUpdate();
  }
}

TEST_F(MainMenuTest, PlayWithAGameInProgressGoesStraightToTheGameScreen) {
  AddPlayer(u"Anna");
  gCurrentProfile->gameInProgress = 1;
  auto menu = MakeMenu();
  menu->OnButtonClick("play");
  EXPECT_EQ(host.fades, std::vector<int32_t>{kScreenGame});
  EXPECT_TRUE(host.OpenIds().empty());
}

TEST_F(MainMenuTest, ThePlayerNameDialogOpensOnceAndOnlyAfterTheScreenFade) {
  host.fadeDone = false;
  auto menu = MakeMenu();
  for (int i = 0; i < 20; ++i) menu->Update();
  EXPECT_TRUE(host.OpenIds().empty()) << "not while the screen still fades";
  host.fadeDone = true;
  menu->Update();
  auto* name = host.Open<cDlgPlayer>(kDialogPlayerName);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->mAddDirectly);
  EXPECT_FALSE(name->mMustEnter);
  EXPECT_EQ(name->GetOwner(), menu.get());
  EXPECT_EQ(name->GetParentDialog(), nullptr);
  for (int i = 0; i < 50; ++i) {
    menu->Update();
    host.UpdateDialogs();
  }
  EXPECT_EQ(host.Open<cDlgPlayer>(kDialogPlayerName), name) << "the same dialog, not a new one";
  EXPECT_TRUE(host.killed.empty());
}

// Whether one update marks any widget dirty, and what the widgets told of
// their next change before it.
struct UpdateSeen {
  int32_t told;
  bool dirty;
};

UpdateSeen RunOneUpdate(TestDialogHost& host) {
  const int32_t told = host.manager.UpdatesUntilChangeAll();
  host.manager.mDirty = false;
  for (Widget* widget : host.manager.mWidgets) widget->mDirty = false;
  host.manager.UpdateFrame();
  host.EndUpdate();
  // The screen and the dialogs tell before a draw pass whether their
  // picture changed.
  host.manager.SettleChanges();
  return {told, host.manager.mDirty};
}

// Standing still, the menu and the name dialog over it are not marked dirty,
// and what they tell of their next change is true: an update they said
// leaves the picture as it is marks nothing dirty. Only the caret blinks,
// and they tell it: half a second counted down in float steps of 0.01 takes
// 51 updates.
TEST_F(MainMenuTest, AStillMenuAndItsNameDialogAreNotDirtyAndTellTheirNextChangeTruly) {
  const struct {
    const char* name;
    bool withPlayer;  // without one, the name dialog opens over the menu
    int32_t period;   // updates between changes once still; 0: none
  } cases[] = {{"menu", true, 0}, {"name dialog", false, 51}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gProfileStore = ProfileStore();
    gProfileStore.Load(ProfileStore::kFileName);
    if (c.withPlayer) AddPlayer(u"Anna");
    auto menu = MakeMenu();
    host.manager.AddChild(menu.get());
    std::vector<int> changes;
    for (int update = 0; update < 400; ++update) {
      const UpdateSeen seen = RunOneUpdate(host);
      if (seen.told != kChangeNext && seen.told != kChangeUnknown) {
        EXPECT_FALSE(seen.dirty) << "update " << update << " changed the picture, " << seen.told << " told";
      }
      if (update >= 100) {
        EXPECT_NE(seen.told, kChangeUnknown) << "update " << update;
        if (seen.dirty) changes.push_back(update);
      }
    }
    if (c.period == 0) {
      EXPECT_TRUE(changes.empty()) << changes.size() << " changes, the first at " << changes[0];
      EXPECT_EQ(host.manager.UpdatesUntilChangeAll(), kNoChangeDue);
    } else {
      ASSERT_GE(changes.size(), 5u);
      for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], c.period) << i;
      EXPECT_GT(host.manager.UpdatesUntilChangeAll(), 0);
    }
    // A hovered entry's sparkles twinkle: the next update may change it.
    if (c.withPlayer) {
      const FloatPoint centre = Entry(*menu, "play").mItem->GetWorldOrigin();
      menu->MouseMove(static_cast<int32_t>(centre.mX), static_cast<int32_t>(centre.mY));
      RunOneUpdate(host);
      EXPECT_EQ(host.manager.UpdatesUntilChangeAll(), kChangeNext);
    }
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
    host.manager.RemoveChild(menu.get());
  }
}

// What the player is shown.
class MessageCatcher : public FrontEndServices {
 public:
  MessageCatcher() { SetFrontEndServices(this); }
  ~MessageCatcher() override { SetFrontEndServices(nullptr); }
  void ShowPlayerMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST_F(MainMenuTest, ADamagedPlayersFileIsToldOnceAfterTheFadeBeforeTheNameIsAsked) {
  std::filesystem::create_directories(ProfileFile().parent_path());
  folder.Write("user/" + std::string(ProfileStore::kFileName), std::string(30, 'x'));
  gProfileStore = ProfileStore();
  ASSERT_FALSE(gProfileStore.Load(ProfileStore::kFileName));
  MessageCatcher catcher;
  host.fadeDone = false;
  auto menu = MakeMenu();
  for (int i = 0; i < 20; ++i) menu->Update();
  EXPECT_TRUE(catcher.messages.empty()) << "not while the screen still fades";
  host.fadeDone = true;
  for (int i = 0; i < 20; ++i) menu->Update();
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_NE(catcher.messages[0].find("unreadable-"), std::string::npos) << catcher.messages[0];
  EXPECT_NE(host.Open<cDlgPlayer>(kDialogPlayerName), nullptr);
}

TEST_F(MainMenuTest, TheGreetingShowsTheCurrentPlayerAndAMenuWithoutItWorksToo) {
  AddPlayer(u"Anna");
  AddPlayer(u"Олег");
  {
    auto menu = MakeMenu();
    ASSERT_NE(menu->mGreeting, nullptr);
    EXPECT_EQ(menu->mGreeting->mText, L"Олег");
    gProfileStore.SelectProfile(u"Anna");
    menu->RefreshGreeting();
    EXPECT_EQ(menu->mGreeting->mText, L"Anna");
  }
  WriteMenuScene(false);
  auto menu = MakeMenu();
  EXPECT_EQ(menu->mGreeting, nullptr);
  menu->RefreshGreeting();
  menu->Update();
  menu->OnButtonClick("options");
  EXPECT_EQ(host.OpenIds(), std::vector<int32_t>{kDialogOptions});
}

TEST_F(MainMenuTest, ADialogTakesTheHoverFromTheMenusControls) {
  AddPlayer(u"Anna");
  auto menu = MakeMenu();
  auto* profile = dynamic_cast<SceneButton*>(menu->GetRoot()->FindObject("btnProfile"));
  ASSERT_NE(profile, nullptr);
  menu->MouseMove(800, 100);
  ASSERT_EQ(profile->mState, SceneButton::kHover);
  menu->OnButtonClick("btnProfile");
  EXPECT_EQ(profile->mState, SceneButton::kNormal);
  EXPECT_EQ(menu->GetRoot()->mHoverChild, nullptr);
}

// The entry clicked lets go of its highlight under the dialog it opened: it
// fades, and its sparkles stop instead of twinkling unseen behind the panel.
TEST_F(MainMenuTest, ADialogTakesTheHoverFromTheEntryThatOpenedIt) {
  AddPlayer(u"Anna");
  auto menu = MakeMenu();
  const FloatPoint centre = Entry(*menu, "options").mItem->GetWorldOrigin();
  const int32_t x = static_cast<int32_t>(centre.mX);
  const int32_t y = static_cast<int32_t>(centre.mY);
  menu->MouseMove(x, y);
  for (int i = 0; i < 110; ++i) menu->Update();
  ASSERT_EQ(HighlightAlpha(*menu, "options"), 255);
  menu->MouseDown(x, y, 1);
  menu->MouseUp(x, y, 1);
  ASSERT_EQ(host.OpenIds(), std::vector<int32_t>{kDialogOptions});
  EXPECT_EQ(menu->mHovered, nullptr);
  for (int i = 0; i < 110; ++i) menu->Update();
  EXPECT_EQ(HighlightAlpha(*menu, "options"), 0);
  EXPECT_FALSE(Entry(*menu, "options").mAnim->mPlayer.IsRunning());
  EXPECT_FLOAT_EQ(HighlightPosition(*menu, "options").mX, 0.0f) << "released";
  EXPECT_FLOAT_EQ(HighlightPosition(*menu, "options").mY, 0.0f) << "released";
}

}  // namespace
}  // namespace Orvo::menus_test
