// The players on a real disk that ignores letter case (exFAT through
// exfat-fuse, which gives each spelling of one file an inode of its own):
// the player-name dialog and the store refuse a name whose save would be a
// known player's file, and deleting such a name then adding it again keeps
// the other player's save. Needs root and /dev/fuse; skipped, saying why,
// without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "core/util/UnicodeText.h"
#include "frontend/app/GameFrontEnd.h"
#include "frontend/dialogs/ProfileDialogs.h"
#include "frontend/menu/MainMenu.h"
#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/tasks/TaskList.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/controls/SceneTextList.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/gameapp/ProfileBytes.h"
#include "tests/frontend/menus/MenusTestSupport.h"
#include "tests/platform/ExfatDisk.h"

namespace Orvo::menus_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the game screen writes when a player leaves a game.
ProgressRecord AGame(const std::string& location) {
  ProgressRecord record;
  record.locationName = location;
  record.sceneName = location;
  auto section = [](auto write) {
    ByteBuffer out;
    out.InitForWriting(0, true);
    write(out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetPosition());
  };
  // No object states; no number or text variables.
  record.objectStates = section([](ByteBuffer& out) { out.WriteInt32(0); });
  record.variables = section([](ByteBuffer& out) {
    out.WriteInt32(0);
    out.WriteInt32(0);
  });
  record.inventory = section([](ByteBuffer& out) { InventoryCellList().Save(out); });
  record.tasks = section([](ByteBuffer& out) { TaskList().Save(out); });
  return record;
}

class CaseFoldingDiskTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    if (!disk.Ready()) GTEST_SKIP() << "Could not run on a case-folding disk: " << disk.Why();
    UseUserFolder(fs::path(disk.Folder()) / "user");
    fs::create_directories(userFolder);
  }
  void TearDown() override {
    // Nothing of the store may point into the disk once it is gone.
    CloseAll();
    MenusTest::TearDown();
  }

  cDialog* Top() { return dynamic_cast<cDialog*>(host.manager.mBaseModalWidget); }
  void Type(const std::wstring& text) {
    ASSERT_NE(Top(), nullptr);
    for (wchar_t c : text) Top()->KeyChar(c);
  }
  void Click(const std::string& button) {
    ASSERT_NE(Top(), nullptr);
    Top()->OnButtonClick(button);
  }
  // A fade in or out.
  void Wait(CMainMenu& menu) {
    for (int i = 0; i < 31; ++i) {
      menu.Update();
      host.UpdateDialogs();
    }
  }
  void Select(const std::wstring& name) {
    auto* list = host.Open<cDlgProfile>(kDialogProfiles);
    ASSERT_NE(list, nullptr);
    list->mList->SelectByText(name);
    ASSERT_EQ(list->mList->GetSelectedText(), name);
    list->OnListSelect("text_list", name);
  }
  std::vector<int32_t> Open() const { return host.OpenIds(); }
  // The dialogs go before the menu that owns them.
  void CloseAll() {
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
  }
  std::wstring ListLines() {
    auto* list = host.Open<cDlgProfile>(kDialogProfiles);
    std::wstring lines;
    if (list != nullptr) {
      for (const std::wstring& text : list->mList->mLines) lines += (lines.empty() ? L"" : L"|") + text;
    }
    return lines;
  }
  // The files in the per-user folder, as the disk spells them.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(userFolder)) files.insert(entry.path().filename().string());
    return files;
  }
  static std::string SaveOf(const std::string& player) { return ProgressFilePath(player); }
  // Asks the profile list for a new player of that name, then closes the
  // message the name gets, if any; true when the name was refused as taken.
  bool NewPlayerRefused(CMainMenu& menu, const std::wstring& name) {
    Click("button_new_player");
    Wait(menu);
    Type(name);
    Click("btnOk");
    const bool refused = Open() == std::vector<int32_t>{kDialogPlayerName, kDialogProfiles, kDialogDuplicateName};
    if (refused) {
      Top()->KeyUp(13);
      Wait(menu);
      Top()->KeyUp(27);  // the name dialog, back to the list
      Wait(menu);
    }
    return refused;
  }

  platform_test::ExfatDisk disk;
};

// Robin plays and quits; a new player "robin" is refused with the
// taken-name message, and Robin's game stays where it was, whole.
TEST_F(CaseFoldingDiskTest, ANameWhoseSaveIsAPlayersFileIsTaken) {
  {
    CMainMenu menu("menu", "Menu");
    menu.Update();  // no player yet: the name dialog
    ASSERT_EQ(Open(), std::vector<int32_t>{kDialogPlayerName});
    Type(L"Robin");
    Top()->KeyUp(13);
    Wait(menu);
    ASSERT_EQ(Players(), std::vector<std::u16string>{u"Robin"});
    CloseAll();
  }
  // Robin plays: the game screen marks the game and saves it, then the
  // player quits.
  gCurrentProfile->gameInProgress = 1;
  ASSERT_TRUE(WriteProgressFile(SaveOf("Robin"), AGame("garden")));
  gProfileStore.SaveAndClear();
  const std::string robinsGame = ReadAll(SaveOf("Robin"));
  ASSERT_FALSE(robinsGame.empty());
  ASSERT_TRUE(ReadAll(SaveOf("robin")) == robinsGame) << "the disk ignores letter case";

  UseUserFolder(userFolder);  // the next start
  ASSERT_NE(gCurrentProfile, nullptr);
  {
    CMainMenu menu("menu", "Menu");
    menu.OnButtonClick("btnProfile");
    Wait(menu);
    EXPECT_TRUE(NewPlayerRefused(menu, L"robin"));
    EXPECT_EQ(ListLines(), L"Robin");
    CloseAll();
  }
  EXPECT_FALSE(gProfileStore.AddProfile(u"ROBIN"));
  EXPECT_EQ(Players(), std::vector<std::u16string>{u"Robin"});
  EXPECT_EQ(gCurrentProfile->gameInProgress, 1);
  // Robin's PLAY resumes the game: the file is there, whole, under its name.
  EXPECT_TRUE(ReadAll(SaveOf("Robin")) == robinsGame);
  ProgressRecord loaded;
  ASSERT_EQ(ReadProgressFile(SaveOf("Robin"), &loaded), ProgressLoadResult::kLoaded);
  EXPECT_EQ(loaded.locationName, "garden");
  EXPECT_EQ(Files(), (std::set<std::string>{"profilex.dat", "Robin.dat"})) << "nothing kept aside";
}

// Letters beyond ASCII are written into save names as their codes, so
// "Élodie" and "élodie" would have two files even here; as names they
// differ in letter case only, as "robin" and "Robin" do: the second is
// refused, in the store and in the player-name dialog, and the first one's
// save stays as it was. "Elodie" is another player, with a file of her own.
TEST_F(CaseFoldingDiskTest, NamesInAnyLetterCaseOfAnyAlphabetAreOnePlayer) {
  ASSERT_TRUE(gProfileStore.AddProfile(u"\u00C9lodie"));
  ASSERT_TRUE(WriteProgressFile(SaveOf("\xC3\x89lodie"), AGame("garden")));
  const std::string hers = ReadAll(SaveOf("\xC3\x89lodie"));
  EXPECT_FALSE(gProfileStore.AddProfile(u"\u00E9lodie"));
  ASSERT_TRUE(gProfileStore.AddProfile(u"\u0410\u043d\u043d\u0430"));  // Анна
  {
    CMainMenu menu("menu", "Menu");
    menu.OnButtonClick("btnProfile");
    Wait(menu);
    EXPECT_TRUE(NewPlayerRefused(menu, L"\u0430\u043d\u043d\u0430"));
    EXPECT_TRUE(NewPlayerRefused(menu, L"\u0410\u041d\u041d\u0410"));
    CloseAll();
  }
  EXPECT_TRUE(gProfileStore.AddProfile(u"Elodie"));
  ASSERT_TRUE(WriteProgressFile(SaveOf("Elodie"), AGame("tower")));
  EXPECT_TRUE(ReadAll(SaveOf("\xC3\x89lodie")) == hers);
  EXPECT_EQ(Players(), (std::vector<std::u16string>{u"\u00C9lodie", u"\u0410\u043d\u043d\u0430", u"Elodie"}));
  std::set<std::string> saves = Files();
  saves.erase("profilex.dat");
  EXPECT_EQ(saves, (std::set<std::string>{"%00C9lodie.dat", "Elodie.dat"}));
}

// A players file written before such names were refused holds "Robin"
// (with a game) and "robin", which share Robin's file here. Deleting either
// in the list and adding it again is refused, and the save stays.
TEST_F(CaseFoldingDiskTest, DeletingAndAddingAFoldedNameAgainKeepsTheSave) {
  const std::vector<uint8_t> older = gameapp_test::ProfileFile(
      2, u"Robin", {{u"Robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1}, {u"robin"}});
  for (const std::wstring gone : {L"robin", L"Robin"}) {
    SCOPED_TRACE(WideToUtf8(gone));
    std::ofstream(ProfileFile(), std::ios::binary).write(reinterpret_cast<const char*>(older.data()),
                                                          static_cast<std::streamsize>(older.size()));
    ASSERT_TRUE(WriteProgressFile(SaveOf("Robin"), AGame("garden")));
    const std::string robinsGame = ReadAll(SaveOf("Robin"));
    UseUserFolder(userFolder);
    ASSERT_EQ(Players(), (std::vector<std::u16string>{u"Robin", u"robin"})) << "both stay listed";
    {
      CMainMenu menu("menu", "Menu");
      menu.OnButtonClick("btnProfile");
      Wait(menu);
      Select(gone);
      Click("button2");
      Wait(menu);
      Click("button5");
      Wait(menu);
      EXPECT_EQ(Players().size(), 1u);
      EXPECT_TRUE(ReadAll(SaveOf("Robin")) == robinsGame) << "deleting a player deletes no file";
      EXPECT_TRUE(NewPlayerRefused(menu, gone));
      CloseAll();
    }
    EXPECT_FALSE(gProfileStore.AddProfile(WideToUtf16(gone)));
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_TRUE(ReadAll(SaveOf("Robin")) == robinsGame);
    ProgressRecord loaded;
    EXPECT_EQ(ReadProgressFile(SaveOf(WideToUtf8(gone)), &loaded), ProgressLoadResult::kLoaded);
    EXPECT_EQ(Files(), (std::set<std::string>{"profilex.dat", "Robin.dat"})) << "nothing kept aside";
    fs::remove(SaveOf("Robin"));
  }
}

// The game screen's answers about the player, and what the player is shown.
class PlayerFrontEnd : public GameFrontEnd {
 public:
  PlayerFrontEnd() : GameFrontEnd(nullptr, nullptr) { SetFrontEndServices(this); }
  ~PlayerFrontEnd() override { SetFrontEndServices(nullptr); }
  void ShowPlayerMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A players file from before folded names were refused lists Robin, with a
// game in progress, and robin; here their usual saves are one file. The
// game stays the player's who plays it, where both do the one's whose
// spelling the disk shows (who wrote it last), the player is told once, and the other plays a game of their own
// from then on: that new game does not replace the first one's, and each
// one's PLAY continues their own game, at this start and the next.
TEST_F(CaseFoldingDiskTest, TwoListedPlayersOfOneSaveKeepTheirOwnGames) {
  struct Case {
    const char* what;
    std::string lastWriter;
    std::string apart;
  } cases[] = {
      {"Robin's game, robin new", "Robin", "robin"},
      {"robin's new game wrote over Robin's", "robin", "Robin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAll();
    fs::remove_all(userFolder);
    fs::create_directories(userFolder);
    const std::vector<uint8_t> older = gameapp_test::ProfileFile(
        2, u"Robin",
        {{u"Robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, 1},
         {u"robin", 1, 1, 1, 0.75f, 1.0f, 1.0f, static_cast<uint8_t>(c.lastWriter == "robin")}});
    std::ofstream(ProfileFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(older.data()), static_cast<std::streamsize>(older.size()));
    ASSERT_TRUE(WriteProgressFile(SaveOf(c.lastWriter), AGame("intro_hall")));
    ASSERT_EQ(Files(), (std::set<std::string>{"profilex.dat", c.lastWriter + ".dat"}));

    PlayerFrontEnd front;
    const auto game = [](const std::string& player) {
      ProgressRecord loaded;
      const ProgressLoadResult result = ReadProgressFile(PlayerProgressFilePath(player), &loaded);
      return result == ProgressLoadResult::kLoaded ? loaded.locationName : std::string("(none)");
    };
    const auto inProgress = [](const std::string& player) {
      return gProfileStore.FindByName(WideToUtf16(Utf8ToWide(player)))->gameInProgress;
    };
    UseUserFolder(userFolder);
    ASSERT_EQ(Players(), (std::vector<std::u16string>{u"Robin", u"robin"}));
    {
      CMainMenu menu("menu", "Menu");
      Wait(menu);
      ASSERT_EQ(front.messages.size(), 1u);
      // Broken into lines for the message box.
      std::string told = front.messages[0];
      std::replace(told.begin(), told.end(), '\n', ' ');
      EXPECT_NE(told.find("The players " + c.lastWriter + " and " + c.apart + " had one saved game"),
                std::string::npos)
          << told;
      EXPECT_NE(told.find("It stays " + c.lastWriter + "'s game; " + c.apart + " plays a game of their own"),
                std::string::npos)
          << told;
      CloseAll();
    }
    EXPECT_EQ(game(c.lastWriter), "intro_hall");
    EXPECT_EQ(inProgress(c.lastWriter), 1);
    EXPECT_EQ(inProgress(c.apart), 0) << "PLAY asks for a new game";
    EXPECT_EQ(game(c.apart), "(none)");
    // The other one's new game.
    ASSERT_TRUE(WriteProgressFile(PlayerProgressFilePath(c.apart), AGame("intro_main")));
    gProfileStore.FindByName(WideToUtf16(Utf8ToWide(c.apart)))->gameInProgress = 1;
    gProfileStore.SaveAndClear();
    EXPECT_EQ(game(c.lastWriter), "intro_hall");

    front.messages.clear();
    UseUserFolder(userFolder);  // the next start
    {
      CMainMenu menu("menu", "Menu");
      Wait(menu);
      EXPECT_TRUE(front.messages.empty()) << "told once";
      CloseAll();
    }
    EXPECT_EQ(game(c.lastWriter), "intro_hall");
    EXPECT_EQ(game(c.apart), "intro_main");
    EXPECT_EQ(Files(), (std::set<std::string>{"profilex.dat", c.lastWriter + ".dat",
                                              ProgressFileName(Utf8ToWide(c.apart), SaveNaming::kSpelledOut)}));
  }
}

// "profilex" in any letter case names the players file here: typed in the
// player-name dialog it is refused with its own message, the store refuses
// it too, and the players file is neither moved aside nor written over.
TEST_F(CaseFoldingDiskTest, NoNameTakesThePlayersFile) {
  ASSERT_TRUE(gProfileStore.AddProfile(u"Anna"));
  ASSERT_TRUE(gProfileStore.Save());
  const std::string players = ReadAll(ProfileFile());
  {
    CMainMenu menu("menu", "Menu");
    menu.OnButtonClick("btnProfile");
    Wait(menu);
    for (const std::wstring name : {L"profilex", L"PROFILEX", L"Profilex", L"pROFILEx"}) {
      SCOPED_TRACE(WideToUtf8(name));
      Click("button_new_player");
      Wait(menu);
      Type(name);
      Click("btnOk");
      ASSERT_EQ(Open(), (std::vector<int32_t>{kDialogPlayerName, kDialogProfiles, kDialogDuplicateName}));
      auto* text = dynamic_cast<SceneText*>(Top()->GetRoot()->FindObject("dlgDuplicate_text"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->ShownText(), L"That name is kept for one of the game's own files. Please choose another.");
      Top()->KeyUp(13);
      Wait(menu);
      Top()->KeyUp(27);
      Wait(menu);
      EXPECT_FALSE(gProfileStore.AddProfile(WideToUtf16(name)));
    }
    EXPECT_EQ(ListLines(), L"Anna");
    CloseAll();
  }
  gProfileStore.SaveAndClear();
  EXPECT_EQ(Files(), std::set<std::string>{"profilex.dat"}) << "nothing moved aside";
  EXPECT_TRUE(ReadAll(ProfileFile()) == players);
}


// A players file that disagrees with the save folder: a players file
// restored or copied without its saves, a hand edit, a trip to an older
// build, a copy or sync tool that changed a save's letter case. Each case
// runs on a folder that tells letter case apart and on the exFAT disk. A
// start cut short after the load (before the menu) says nothing; the next
// start whose menu shows tells the player, and no later one does. Every
// player's PLAY continues the game the table says ("" a new game); the new
// games then replace nobody's, and the next start finds every game where
// it was.
class FolderAndPlayersFileTest : public MenusTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    if (Folded()) {
      disk = std::make_unique<platform_test::ExfatDisk>();
      if (!disk->Ready()) GTEST_SKIP() << "Could not run on a case-folding disk: " << disk->Why();
      base = fs::path(disk->Folder()) / "user";
    } else {
      base = userFolder;
    }
  }
  void TearDown() override {
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
    MenusTest::TearDown();
  }
  bool Folded() const { return GetParam(); }

  // The messages a start shows once its menu is up.
  std::vector<std::string> StartToTheMenu(std::vector<std::string>& shown) {
    shown.clear();
    UseUserFolder(base);
    CMainMenu menu("menu", "Menu");
    for (int i = 0; i < 31; ++i) {
      menu.Update();
      host.UpdateDialogs();
    }
    for (int32_t id : host.OpenIds()) host.KillDialogById(id);
    host.EndUpdate();
    return shown;
  }

  std::unique_ptr<platform_test::ExfatDisk> disk;
  fs::path base;
};

// What PLAY continues for the player listed at that place: the location of
// the saved game it loads, "" when it begins a new one.
std::string PlayContinues(size_t index) {
  const PlayerProfile* player = gProfileStore.GetProfile(index);
  if (player == nullptr || player->gameInProgress == 0) return "";
  ProgressRecord loaded;
  const std::string path = PlayerProgressFilePath(Utf16ToWtf8(player->GetName()));
  return ReadProgressFile(path, &loaded) == ProgressLoadResult::kLoaded ? loaded.locationName : "";
}

TEST_P(FolderAndPlayersFileTest, EveryGameStaysWithThePlayerWhoseGameItIs) {
  using gameapp_test::RecordFields;
  const std::string spelledLower = ProgressFileName(L"robin", SaveNaming::kSpelledOut);
  auto record = [](const char16_t* name, bool inProgress, bool spelledOut = false, uint8_t toTell = 0) {
    RecordFields fields{name};
    fields.inProgress = inProgress ? 1 : 0;
    fields.saveSpelledOut = spelledOut ? 1 : 0;
    fields.toTell = toTell;
    return fields;
  };
  struct Case {
    const char* what;
    std::vector<RecordFields> records;
    std::vector<std::pair<std::string, std::string>> files;  // file name, the game's location
    std::vector<std::u16string> listed;
    // What PLAY continues, in the list's order, and what the player is told
    // (a part of the one message; "" nothing), here and on a folded disk.
    std::vector<std::string> plays, playsFolded;
    std::string told, toldFolded;
  } cases[] = {
      {"spelled out, but the game is in the usual file",
       {record(u"Robin", true, true)},
       {{"Robin.dat", "garden"}},
       {u"Robin"},
       {"garden"},
       {"garden"},
       "",
       ""},
      {"spelled out without its file, beside a robin not playing",
       {record(u"Robin", true, true), record(u"robin", false)},
       {{"Robin.dat", "garden"}},
       {u"Robin", u"robin"},
       {"garden", ""},
       {"garden", ""},
       "",
       "It stays Robin's game; robin plays a game of their own"},
      {"the folder lists the spelling of the player not playing",
       {record(u"Robin", true), record(u"robin", false)},
       {{"robin.dat", "garden"}},
       {u"Robin", u"robin"},
       {"", ""},
       {"garden", ""},
       "",
       "It stays Robin's game; robin plays a game of their own"},
      {"both playing, Robin wrote last",
       {record(u"Robin", true), record(u"robin", true)},
       {{"Robin.dat", "hall"}},
       {u"Robin", u"robin"},
       {"hall", ""},
       {"hall", ""},
       "",
       "It stays Robin's game; robin plays a game of their own"},
      {"both playing, robin wrote last",
       {record(u"Robin", true), record(u"robin", true)},
       {{"robin.dat", "hall"}},
       {u"Robin", u"robin"},
       {"", "hall"},
       {"", "hall"},
       "",
       "It stays robin's game; Robin plays a game of their own"},
      {"parted before, the parted one's file lost",
       {record(u"Robin", true), record(u"robin", true, true)},
       {{"Robin.dat", "garden"}},
       {u"Robin", u"robin"},
       {"garden", ""},
       {"garden", ""},
       "",
       ""},
      {"parted before, the players file restored from before",
       {record(u"Robin", true), record(u"robin", true)},
       {{"Robin.dat", "garden"}, {spelledLower, "tower"}},
       {u"Robin", u"robin"},
       {"garden", "tower"},
       {"garden", "tower"},
       "",
       "It stays Robin's game; robin plays a game of their own"},
      {"a parting still to be told, but the folder's file is robin's",
       {record(u"Robin", false), record(u"robin", true, false, PlayerProfile::kTellParted)},
       {{"robin.dat", "garden"}},
       {u"Robin", u"robin"},
       {"", "garden"},
       {"", "garden"},
       "",
       "It stays robin's game; Robin plays a game of their own"},
      {"one name listed twice, the second playing",
       {record(u"Robin", false), record(u"Robin", true)},
       {{"Robin.dat", "garden"}},
       {u"Robin"},
       {"garden"},
       {"garden"},
       "listed Robin more than once",
       "listed Robin more than once"},
      {"one name listed twice, the second parted before",
       {record(u"Robin", true), record(u"Robin", false, true)},
       {{"Robin.dat", "garden"}},
       {u"Robin"},
       {"garden"},
       {"garden"},
       "listed Robin more than once",
       "listed Robin more than once"},
  };
  PlayerFrontEnd front;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    fs::create_directories(base);
    const std::vector<uint8_t> players = gameapp_test::ProfileFile(static_cast<int32_t>(c.records.size()),
                                                                   c.records.back().name, c.records);
    std::ofstream(base / ProfileStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(players.data()), static_cast<std::streamsize>(players.size()));
    for (const auto& [file, location] : c.files) ASSERT_TRUE(WriteProgressFile((base / file).string(), AGame(location)));
    const std::vector<std::string>& plays = Folded() ? c.playsFolded : c.plays;
    const std::string& told = Folded() ? c.toldFolded : c.told;

    // Cut short before the menu: the load's changes are written, nothing is
    // said.
    UseUserFolder(base);
    EXPECT_TRUE(front.messages.empty());
    gProfileStore = ProfileStore();
    std::vector<std::string> shown = StartToTheMenu(front.messages);
    EXPECT_EQ(Players(), c.listed);
    std::string message;
    for (const std::string& text : shown) message += text;
    std::replace(message.begin(), message.end(), '\n', ' ');
    if (told.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(shown.size(), 1u) << message;
      EXPECT_NE(message.find(told), std::string::npos) << message;
    }
    std::vector<std::string> continues;
    for (size_t i = 0; i < gProfileStore.GetCount(); ++i) continues.push_back(PlayContinues(i));
    EXPECT_EQ(continues, plays);
    EXPECT_TRUE(StartToTheMenu(front.messages).empty()) << "told once";

    // Who begins a new game plays it and leaves it.
    for (size_t i = 0; i < gProfileStore.GetCount(); ++i) {
      if (i >= plays.size() || !plays[i].empty()) continue;
      PlayerProfile* player = gProfileStore.GetProfile(i);
      ASSERT_TRUE(WriteProgressFile(PlayerProgressFilePath(Utf16ToWtf8(player->GetName())), AGame("intro_main")));
      player->gameInProgress = 1;
    }
    gProfileStore.SaveAndClear();
    EXPECT_TRUE(StartToTheMenu(front.messages).empty());
    continues.clear();
    for (size_t i = 0; i < gProfileStore.GetCount(); ++i) continues.push_back(PlayContinues(i));
    std::vector<std::string> expected = plays;
    for (std::string& game : expected) {
      if (game.empty()) game = "intro_main";
    }
    EXPECT_EQ(continues, expected) << "a new game replaced another";
    gProfileStore = ProfileStore();
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, FolderAndPlayersFileTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("OnACaseFoldingDisk") : std::string("WhereCaseCounts");
                         });

}  // namespace
}  // namespace Orvo::menus_test
