// The players' dialogs, played as scripts of clicks and keys on the main
// menu and the dialog on top: the first player named in the dialog the menu
// opens, blank and taken names (in any letter case of any alphabet),
// players added and deleted through the list (whose selection follows the
// player the menu greets), the 12-player limit, and the double clicks and
// second Enters that must act once; a button that opened a dialog is not lit
// once that dialog is gone from under the pointer.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/util/UnicodeText.h"
#include "frontend/dialogs/ProfileDialogs.h"
#include "frontend/menu/MainMenu.h"
#include "gameplay/progress/ProgressFile.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/controls/SceneTextList.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/menus/MenusTestSupport.h"

namespace Orvo::menus_test {
namespace {

struct Script {
  const char* name;
  // One step a line:
  //   menu <button>        the main menu's button or entry
  //   click <button>       a scene button of the dialog on top
  //   type <text>          characters typed into the dialog on top
  //   set <text>           the name field's text, past its length limit
  //   key <code>           a key released on the dialog on top
  //   select <name>        a line chosen in the profile list
  //   wait                 31 updates: a fade in or out
  //   expect open <ids>    the open dialogs, ascending, "-" for none
  //   expect list <names>  the profile list's lines, "|" between them
  //   expect selected <s>  the profile list's selected line
  //   expect new <0|1>     "button_new_player" visible
  //   expect greeting <s>  the menu's greeting
  //   expect message <s>   the text of the message on top
  const char* steps;
  std::vector<std::u16string> players;  // before; the last is current
  std::vector<std::u16string> expectedPlayers;
  std::u16string expectedCurrent;  // empty: none
  bool fileWritten;
};

std::vector<std::u16string> Names(int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) names.push_back(u"P" + WideToUtf16(std::to_wstring(i + 1)));
  return names;
}

class PlayerDialogsTest : public MenusTest {
 protected:
  cDialog* Top() { return dynamic_cast<cDialog*>(host.manager.mBaseModalWidget); }

  // Runs the script, reporting each failed step with its line.
  void Run(const Script& script) {
    for (const std::u16string& name : script.players) ASSERT_TRUE(gProfileStore.AddProfile(name));
    gProfileStore.ApplyCurrent();
    CMainMenu menu("menu", "Menu");
    menu.Update();  // with no player, the name dialog opens
    std::istringstream lines(script.steps);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty()) continue;
      SCOPED_TRACE(std::string(script.name) + ": " + line);
      const size_t space = line.find(' ');
      const std::string verb = line.substr(0, space);
      const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
      if (verb == "menu") {
        menu.OnButtonClick(rest);
      } else if (verb == "click") {
        ASSERT_NE(Top(), nullptr);
        Top()->OnButtonClick(rest);
      } else if (verb == "type") {
        ASSERT_NE(Top(), nullptr);
        for (wchar_t c : Utf8ToWide(rest)) Top()->KeyChar(c);
      } else if (verb == "set") {
        auto* dialog = dynamic_cast<cDlgPlayer*>(Top());
        ASSERT_NE(dialog, nullptr);
        dialog->mNameEdit->SetText(Utf8ToWide(rest));
      } else if (verb == "key") {
        ASSERT_NE(Top(), nullptr);
        Top()->KeyUp(std::stoi(rest));
      } else if (verb == "select") {
        auto* list = host.Open<cDlgProfile>(kDialogProfiles);
        ASSERT_NE(list, nullptr);
        list->mList->SelectByText(Utf8ToWide(rest));
        list->OnListSelect("text_list", Utf8ToWide(rest));
      } else if (verb == "wait") {
        for (int i = 0; i < 31; ++i) {
          menu.Update();
          host.UpdateDialogs();
        }
      } else if (verb == "expect") {
        Expect(menu, rest);
      } else {
        FAIL() << "unknown step";
      }
    }
    SCOPED_TRACE(script.name);
    EXPECT_EQ(Players(), script.expectedPlayers);
    EXPECT_EQ(gCurrentProfile != nullptr ? gCurrentProfile->GetName() : u"", script.expectedCurrent);
    EXPECT_EQ(std::filesystem::exists(ProfileFile()), script.fileWritten);
    if (script.fileWritten) {
      ProfileStore reread;
      reread.Load(ProfileStore::kFileName);
      std::vector<std::u16string> stored;
      for (size_t i = 0; i < reread.GetCount(); ++i) stored.push_back(reread.GetProfile(i)->GetName());
      // Every change is written at once, a deletion too: a kill now (the
      // next start reads the file again) would find the players as the list
      // shows them, not a deleted one back.
      EXPECT_EQ(stored, script.expectedPlayers);
    }
    // The dialogs go before the menu that owns them.
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
  }

  void Expect(CMainMenu& menu, const std::string& what) {
    const size_t space = what.find(' ');
    const std::string kind = what.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : what.substr(space + 1);
    if (kind == "open") {
      std::string open;
      for (int32_t id : host.OpenIds()) open += (open.empty() ? "" : " ") + std::to_string(id);
      EXPECT_EQ(open.empty() ? "-" : open, value);
    } else if (kind == "list") {
      auto* list = host.Open<cDlgProfile>(kDialogProfiles);
      ASSERT_NE(list, nullptr);
      std::wstring lines;
      for (const std::wstring& text : list->mList->mLines) lines += (lines.empty() ? L"" : L"|") + text;
      EXPECT_EQ(WideToUtf8(lines), value);
    } else if (kind == "selected") {
      auto* list = host.Open<cDlgProfile>(kDialogProfiles);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(WideToUtf8(list->mList->GetSelectedText()), value);
    } else if (kind == "new") {
      auto* list = host.Open<cDlgProfile>(kDialogProfiles);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->GetRoot()->FindObject("button_new_player")->mBaseTransform.mVisible, value == "1");
    } else if (kind == "greeting") {
      EXPECT_EQ(WideToUtf8(menu.mGreeting->mText), value);
    } else if (kind == "message") {
      ASSERT_NE(Top(), nullptr);
      auto* text = dynamic_cast<SceneText*>(Top()->GetRoot()->FindObject("dlgDuplicate_text"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(WideToUtf8(text->ShownText()), value);
    } else {
      FAIL() << "unknown expectation";
    }
  }
};

TEST_F(PlayerDialogsTest, ScriptedClicksAndKeys) {
  const std::vector<std::u16string> eleven = Names(11);
  std::vector<std::u16string> twelve = eleven;
  twelve.push_back(u"Lena");
  const Script scripts[] = {
      {"the first run names the only player and writes the file at once",
       "expect open 102\ntype Anna\nkey 13\nexpect greeting Anna\nwait\nexpect open -\nwait\nexpect open -",
       {},
       {u"Anna"},
       u"Anna",
       true},
      {"the name dialog the menu opened ignores Esc, but another button closes it",
       "key 27\nwait\nexpect open 102\nclick btnCancel\nwait\nexpect open -\nwait\nexpect open -",
       {},
       {},
       u"",
       false},
      {"three blanks are refused; the name stays up behind the message",
       "type    \nkey 13\nexpect open 102 119\nkey 13\nwait\nexpect open 102\nclick btnOk\nexpect open 102 119",
       {},
       {},
       u"",
       false},
      {"characters the field refuses never reach the name; Cyrillic ones do",
       "type Ол!я_9\nkey 13\nwait",
       {},
       {u"Оля9"},
       u"Оля9",
       true},
      {"a leading blank makes another player",
       "menu btnProfile\nwait\nclick button_new_player\nwait\ntype  Anna\nclick btnOk\nwait\n"
       "expect list Anna| Anna\nexpect greeting Anna\nkey 27\nexpect greeting  Anna\nwait\nexpect open -",
       {u"Anna"},
       {u"Anna", u" Anna"},
       u" Anna",
       true},
      {"a taken name opens the duplicate message and adds nothing",
       "menu btnProfile\nwait\nclick button_new_player\nwait\ntype Anna\nkey 13\nexpect open 102 118 120\n"
       "expect list Anna|Bob",
       {u"Anna", u"Bob"},
       {u"Anna", u"Bob"},
       u"Bob",
       false},
      {"a taken name in another letter case is taken in Cyrillic as in Latin; another name is not",
       "menu btnProfile\nwait\nclick button_new_player\nwait\ntype анна\nkey 13\nexpect open 102 118 120\n"
       "key 13\nwait\nset АННА\nclick btnOk\nexpect open 102 118 120\nkey 13\nwait\nset ANNA\nkey 13\n"
       "expect open 102 118 120\nkey 13\nwait\nset Аня\nkey 13\nwait\nexpect list Анна|Anna|Аня",
       {u"Анна", u"Anna"},
       {u"Анна", u"Anna", u"Аня"},
       u"Аня",
       true},
      {"the fold is simple case folding, not lowercase: a final sigma is a sigma",
       "menu btnProfile\nwait\nclick button_new_player\nwait\nset ΟΔΥΣΣΕΎΣ\nkey 13\nexpect open 102 118 120\n"
       "expect list Οδυσσεύς",
       {u"Οδυσσεύς"},
       {u"Οδυσσεύς"},
       u"Οδυσσεύς",
       false},
      {"a long name is judged by the 19 units that would be stored",
       "menu btnProfile\nwait\nclick button_new_player\nwait\nset Abcdefghijklmnopqrst\nkey 13\n"
       "expect open 102 118 120\nexpect list Abcdefghijklmnopqrs",
       {u"Abcdefghijklmnopqrs"},
       {u"Abcdefghijklmnopqrs"},
       u"Abcdefghijklmnopqrs",
       false},
      {"a second Enter after adding opens nothing",
       "menu btnProfile\nwait\nclick button_new_player\nwait\ntype Zed\nkey 13\nkey 13\nexpect open 102 118\n"
       "click btnOk\nexpect open 102 118\nwait\nexpect open 118\nexpect list Anna|Zed",
       {u"Anna"},
       {u"Anna", u"Zed"},
       u"Zed",
       true},
      {"at 12 players the new-player button hides and comes back after a delete",
       "menu btnProfile\nwait\nexpect new 1\nclick button_new_player\nwait\ntype Lena\nkey 13\nwait\n"
       "expect new 0\nclick button2\nwait\nclick button5\nwait\nexpect new 1\nexpect open 118",
       eleven,
       eleven,
       u"P11",
       true},
      {"a double click on the confirmation deletes one player, the selected one",
       "menu btnProfile\nwait\nselect B\nclick button2\nwait\nclick button5\nclick button5\nwait\nwait\n"
       "expect list A|C\nexpect open 118\nexpect greeting A",
       {u"A", u"B", u"C"},
       {u"A", u"C"},
       u"A",
       true},
      {"after a delete the list selects the player greeted, whom the next delete removes",
       "menu btnProfile\nwait\nselect C\nclick button2\nwait\nclick button5\nwait\nexpect list A|B|D\n"
       "expect selected B\nexpect greeting B\nclick button2\nwait\nclick button5\nwait\nexpect list A|D\n"
       "expect selected A\nexpect greeting A",
       {u"A", u"B", u"C", u"D"},
       {u"A", u"D"},
       u"A",
       true},
      {"deleting the first player selects the next one, who is greeted",
       "menu btnProfile\nwait\nselect A\nclick button2\nwait\nclick button5\nwait\nexpect list B|C\n"
       "expect selected B\nexpect greeting B",
       {u"A", u"B", u"C"},
       {u"B", u"C"},
       u"B",
       true},
      {"any other button or key of the confirmation deletes nobody",
       "menu btnProfile\nwait\nclick button2\nwait\nclick button6\nwait\nclick button2\nwait\nkey 13\nwait\n"
       "expect list A|B",
       {u"A", u"B"},
       {u"A", u"B"},
       u"B",
       false},
      {"deleting the last player forces a name that Esc cannot escape",
       "menu btnProfile\nwait\nclick button2\nwait\nclick button5\nwait\nexpect open 102 118\nkey 27\nwait\n"
       "expect open 102 118\ntype Nova\nkey 13\nwait\nexpect list Nova\nexpect greeting Nova\nexpect open 118",
       {u"Solo"},
       {u"Nova"},
       u"Nova",
       true},
      {"a delete without a selected line deletes nothing and closes",
       "menu btnProfile\nwait\nclick button2\nwait\nclick button5\nwait\nclick btnCancel\nwait\n"
       "expect open 118\nclick button2\nwait\nclick button5\nwait\nexpect open 118\nexpect list \n"
       "click button3\nwait\nexpect open 102",
       {u"Solo"},
       {},
       u"",
       true},
      {"a line chosen in the list is the current player at once",
       "menu btnProfile\nwait\nselect A\nexpect greeting A\nclick button3\nwait\nexpect open -",
       {u"A", u"B"},
       {u"A", u"B"},
       u"A",
       true},
  };
  for (const Script& script : scripts) {
    std::error_code ignored;
    std::filesystem::remove(ProfileFile(), ignored);
    gProfileStore = ProfileStore();
    gProfileStore.Load(ProfileStore::kFileName);
    Run(script);
  }
}

// A name whose save is a known player's file gives the taken-name message,
// though no folding of the names explains it (a hard link here; a disk
// that folds by other rules): nobody is added, and Robin's game stays. A
// name whose save's name folds like Robin's is refused the same way
// (case_folding_disk_test.cpp, on a real exFAT disk).
TEST_F(PlayerDialogsTest, ANameWhoseSaveIsAKnownPlayersFileIsTaken) {
  ASSERT_TRUE(gProfileStore.AddProfile(u"Robin"));
  gCurrentProfile->gameInProgress = 1;
  const std::filesystem::path save = ProgressFilePath(std::string("Robin"));
  const std::filesystem::path other = ProgressFilePath(std::string("Rowan"));
  std::filesystem::create_directories(save.parent_path());
  std::ofstream(save, std::ios::binary) << "Robin's game";
  std::filesystem::create_hard_link(save, other);
  Run({"Rowan",
       "menu btnProfile\nwait\nclick button_new_player\nwait\ntype Rowan\nclick btnOk\nexpect open 102 118 120\n"
       "key 13\nwait\nexpect open 102 118\nexpect list Robin\nexpect selected Robin",
       {},
       {u"Robin"},
       u"Robin",
       false});
  std::ifstream in(save, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "Robin's game");
  EXPECT_TRUE(std::filesystem::exists(other) && std::filesystem::equivalent(save, other));
  EXPECT_EQ(gCurrentProfile->gameInProgress, 1);
}

// The game's texts for the taken-name message, but for the one about other
// letters: that one is the English the game has for a table without it.
class MessageTexts : public FrontEndServices {
 public:
  MessageTexts() { SetFrontEndServices(this); }
  ~MessageTexts() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override {
    if (key == "DLG_DUPLICATE_TEXT") return L"A player of that name already exists.";
    if (key == "DLG_GAME_FILE_NAME_TEXT") return L"Kept for a game file.";
    return {};
  }
};

// A refused name says why: the same name, the same name in other capital or
// small letters, or the name of one of the game's own files ("profilex" in
// any letter case, whose save would be the players file). Neither adds a
// player; the file the game keeps "highscore.dat" in is not the save
// folder, so that name is a player's like any other.
TEST_F(PlayerDialogsTest, ARefusedNameSaysWhy) {
  MessageTexts texts;
  const std::string refusal =
      "menu btnProfile\nwait\nclick button_new_player\nwait\nset %s\nkey 13\nexpect open 102 118 120\n"
      "expect message %s\nkey 13\nwait\nexpect open 102 118\nkey 27\nwait\n";
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Robin", "A player of that name already exists."},
      {"robin", "A player of that name already exists, written with other capital or small letters."},
      {"ROBIN", "A player of that name already exists, written with other capital or small letters."},
      {"\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0",  // анна beside Анна
       "A player of that name already exists, written with other capital or small letters."},
      // The players file's name as a player writes a name, in letters other
      // than the file's: the game file's message, not the one for a player's
      // name in other letters (every letter case: progress_file_test.cpp).
      {"Profilex", "Kept for a game file."},
      // The message's own text again after another's.
      {"Robin", "A player of that name already exists."},
  };
  std::string steps;
  for (const Case& c : cases) {
    std::string step = refusal;
    step.replace(step.find("%s"), 2, c.name);
    step.replace(step.find("%s"), 2, c.message);
    steps += step;
  }
  steps +=
      "click button_new_player\nwait\ntype highscore\nkey 13\nwait\nexpect list "
      "Robin|\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0|highscore";
  Run({"refusals",
       steps.c_str(),
       {u"Robin", u"\u0410\u043d\u043d\u0430"},
       {u"Robin", u"\u0410\u043d\u043d\u0430", u"highscore"},
       u"highscore",
       true});
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(userFolder)) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::set<std::string>{"profilex.dat"}) << "nothing moved aside";
}

// The pointer clicks through the widget tree, as the player's does: the
// button that opened a dialog is lit while the pointer is on it, not while
// that dialog is up nor after it closed with the pointer elsewhere, until
// the pointer comes back onto it.
TEST_F(PlayerDialogsTest, AButtonThatOpenedADialogIsNotLitOnceThePointerLeftItForThatDialog) {
  struct Case {
    const char* what;
    int32_t under;  // the dialog whose button opens the other
    const char* opener;
    int32_t openerX, openerY;
    std::string typed;  // into the name dialog
    int32_t closeX, closeY;  // the button that closes the dialog opened
    std::vector<int32_t> openAfter;
  };
  // The list: button_new_player at (400, 500), button2 (Delete) at (550,
  // 500). The name dialog: btnOk at (450, 450), btnCancel at (650, 450).
  // The confirmation: button5 (Yes) at (400, 400), button6 (No) at (600,
  // 400). The taken-name message: btnOk at (500, 400).
  const Case cases[] = {
      {"New player, the name dialog cancelled", kDialogProfiles, "button_new_player", 380, 500, "", 650, 450,
       {kDialogProfiles}},
      {"New player, a name added", kDialogProfiles, "button_new_player", 380, 500, "Cleo", 450, 450,
       {kDialogProfiles}},
      {"Delete, answered No", kDialogProfiles, "button2", 580, 500, "", 600, 400, {kDialogProfiles}},
      {"Delete, answered Yes", kDialogProfiles, "button2", 580, 500, "", 400, 400, {kDialogProfiles}},
      {"OK on a taken name, the message closed", kDialogPlayerName, "btnOk", 450, 450, "Anna", 500, 400,
       {kDialogPlayerName, kDialogProfiles}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    std::filesystem::remove(ProfileFile(), ignored);
    gProfileStore = ProfileStore();
    gProfileStore.Load(ProfileStore::kFileName);
    for (const char16_t* name : {u"Anna", u"Bob", u"Cy"}) ASSERT_TRUE(gProfileStore.AddProfile(name));
    CMainMenu menu("menu", "Menu");
    const auto wait = [&] {
      for (int i = 0; i < 31; ++i) {
        menu.Update();
        host.UpdateDialogs();
      }
    };
    const auto click = [&](int32_t x, int32_t y) {
      host.manager.MouseMove(x, y);
      host.manager.MouseDown(x, y, 1);
      host.manager.MouseUp(x, y, 1);
    };
    menu.OnButtonClick("btnProfile");
    wait();
    if (c.under == kDialogPlayerName) {
      click(380, 500);  // New player
      wait();
    }
    cDialog* under = host.Open(c.under);
    ASSERT_NE(under, nullptr);
    auto* opener = dynamic_cast<SceneButton*>(under->GetRoot()->FindObject(c.opener));
    ASSERT_NE(opener, nullptr);
    // The name, typed once the name dialog is up.
    const auto type = [&] {
      for (wchar_t ch : Utf8ToWide(c.typed)) host.Open(kDialogPlayerName)->KeyChar(ch);
    };
    if (c.under == kDialogPlayerName) type();
    host.manager.MouseMove(c.openerX, c.openerY);
    EXPECT_EQ(opener->mState, SceneButton::kHover) << "lit under the pointer";
    click(c.openerX, c.openerY);
    wait();
    EXPECT_EQ(host.OpenIds().size(), c.openAfter.size() + 1) << "a dialog opened over it";
    EXPECT_EQ(opener->mState, SceneButton::kNormal) << "lit behind the dialog it opened";
    if (c.under == kDialogProfiles) type();
    click(c.closeX, c.closeY);
    wait();
    EXPECT_EQ(host.OpenIds(), c.openAfter);
    EXPECT_EQ(opener->mState, SceneButton::kNormal) << "lit with the pointer elsewhere";
    EXPECT_EQ(opener->mParent->mHoverChild, nullptr);
    host.manager.MouseMove(c.openerX, c.openerY);
    EXPECT_EQ(opener->mState, SceneButton::kHover) << "lit again under the pointer";
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
    host.manager.MouseMove(0, 0);
  }
}

TEST_F(PlayerDialogsTest, TheFirstPlayerGetsTheNewPlayersSettings) {
  Run({"first", "type Anna\nkey 13\nwait", {}, {u"Anna"}, u"Anna", true});
  EXPECT_TRUE(gGameSettings.fullScreen);
  EXPECT_TRUE(gGameSettings.customCursor);
  EXPECT_TRUE(gGameSettings.tips);
  EXPECT_FLOAT_EQ(gGameSettings.musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(gGameSettings.sfxVolume, 1.0f);
  EXPECT_FLOAT_EQ(gGameSettings.ambientVolume, 1.0f);
}

}  // namespace
}  // namespace Orvo::menus_test
