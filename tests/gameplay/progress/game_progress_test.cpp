// The progress file as the game screen writes and reads it: a game saved
// and loaded into a new screen comes back (location, play mode, flags,
// variables, inventory, journal, visited places), a flag saved as 0 is 0
// after loading, a damaged or foreign file starts a new game and is kept
// aside, a failed write is reported and keeps the old save, long or
// non-Latin player names save, and an unread journal page keeps its button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/util/StringUtils.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/progress/ProgressFile.h"
#include "platform/files/AtomicFile.h"
#include "tests/gameplay/screen/GameScreenTestSupport.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"

namespace Orvo {
namespace game_progress_test {

class GameProgressTest : public gamescreen_test::GameScreenTest {
 protected:
  void SetUp() override {
    savedDataFolder = GetAppDataFolder();
    SetAppDataFolder(saves.Folder());
    GameScreenTest::SetUp();
  }
  void TearDown() override {
    platform::SetAtomicWriteFaultHook(nullptr);
    GameScreenTest::TearDown();
    SetAppDataFolder(savedDataFolder);
  }
  std::vector<char> SaveBytes() {
    std::ifstream in(saves.Path("tester.dat"), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  cInventoryInterface* Inventory() { return dynamic_cast<cInventoryInterface*>(game->GetMode(kInterfaceQuest)); }
  // A new screen for the same profile, as the front end makes one.
  void NewScreen() {
    game.reset();
    manager.Clear();
    game = std::make_unique<cGame>("interface", "Root");
  }

  progress_testing::ProgressTempFolder saves;
  std::string savedDataFolder;
};

TEST_F(GameProgressTest, ASavedGameComesBackInANewScreen) {
  Enter("loc_a");
  game->mTutorialId = "tut03";
  game->mMarkedItem = "stick";
  game->mHintButtonShown = true;
  game->mHintChargePaused = false;
  game->mShowDust = 1;
  game->mBalloonLocations = {"loc_a"};
  game->mJournalPages.push_back(JournalPage{0, 1, 2, "page1", "p1", "extra"});
  manager.SetIntVar("answer", 42);
  ASSERT_NE(Inventory(), nullptr);
  Inventory()->GetOrCreateCell("stick")->collected = 1;
  ASSERT_TRUE(game->SaveGame("tester"));

  NewScreen();
  EXPECT_TRUE(game->mHintChargePaused);  // a new screen's
  ASSERT_TRUE(game->LoadGame("tester"));
  EXPECT_EQ(game->mLocationName, "loc_a");
  EXPECT_NE(game->GetLocationRoot(), nullptr);
  EXPECT_EQ(game->GetCurrentModeIndex(), kInterfaceQuest);
  EXPECT_EQ(game->mTutorialId, "tut03");
  EXPECT_EQ(game->mMarkedItem, "stick");
  EXPECT_TRUE(game->mHintButtonShown);
  // Saved as 0, the flag is clear after loading, though a new screen sets it.
  EXPECT_FALSE(game->mHintChargePaused);
  EXPECT_EQ(game->mShowDust, 1);
  ASSERT_EQ(game->mJournalPages.size(), 1u);
  EXPECT_EQ(game->mJournalPages[0].revealedPhases, "extra");
  EXPECT_EQ(Var("answer"), 42);
  ASSERT_NE(Inventory()->FindCell("stick"), nullptr);
  EXPECT_EQ(Inventory()->FindCell("stick")->collected, 1);
  EXPECT_FALSE(game->mVisitedLocations.empty());
  EXPECT_EQ(game->mReservedBlock, std::vector<uint8_t>(ProgressRecord::kReservedSize, 0));
}

// A game saved with a journal page unread comes back with the "new page"
// button in place of the plain one, and reading the journal swaps them back.
TEST_F(GameProgressTest, AnUnreadJournalPageComesBackAsTheNewPageButtonAlone) {
  Enter("loc_a");
  game->SetBookNewPage(true);
  ASSERT_TRUE(game->SaveGame("tester"));

  NewScreen();
  ASSERT_TRUE(game->LoadGame("tester"));
  SceneObject* book = InterfaceObject("btnBook");
  SceneObject* fresh = InterfaceObject("btnBookNewPage");
  ASSERT_NE(book, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsEffectivelyVisible());
  EXPECT_FALSE(book->IsEffectivelyVisible()) << "both journal buttons shown";
  game->SetBookNewPage(false);
  EXPECT_TRUE(book->IsEffectivelyVisible());
  EXPECT_EQ(Var("install_btnBookNewPage"), 0);
}

TEST_F(GameProgressTest, ADamagedOrForeignFileStartsANewGameAndIsKeptAside) {
  Enter("loc_a");
  ASSERT_TRUE(game->SaveGame("tester"));
  const std::vector<char> bytes = SaveBytes();
  ASSERT_GT(bytes.size(), 200u);
  const std::string cut(bytes.begin(), bytes.end() - 3);
  std::string foreign(bytes.begin(), bytes.end());
  foreign[8] = '7';  // "ver17"
  struct Case {
    const char* label;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"cut short", cut, "is damaged"},
      {"another version", foreign, "is from another version"},
      {"empty", std::string(), "is damaged"},
  };
  for (const Case& c : cases) {
    NewScreen();
    frontEnd.messages.clear();
    std::filesystem::remove_all(saves.Folder());
    std::filesystem::create_directories(saves.Folder());
    saves.Write("tester.dat", c.bytes);
    const std::string before = game->mLocationName;
    EXPECT_FALSE(game->LoadGame("tester")) << c.label;
    EXPECT_EQ(game->mLocationName, before) << c.label;
    // The file left the new game's way, whole, under a name that says so.
    EXPECT_FALSE(std::filesystem::exists(saves.Path("tester.dat"))) << c.label;
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(saves.Folder())) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << c.label;
    EXPECT_EQ(aside[0].filename().string().rfind("tester.dat.unreadable-", 0), 0u) << aside[0];
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.bytes);
    // Said once, to the player and in the debug log.
    ASSERT_EQ(frontEnd.messages.size(), 1u) << c.label;
    EXPECT_NE(frontEnd.messages[0].find(c.why), std::string::npos) << frontEnd.messages[0];
    EXPECT_NE(frontEnd.messages[0].find(aside[0].string()), std::string::npos) << frontEnd.messages[0];
    // The first save of the new game leaves the kept copy alone.
    ASSERT_TRUE(game->SaveGame("tester"));
    std::ifstream again(aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), c.bytes);
  }
  std::filesystem::remove(saves.Path("tester.dat"));
  frontEnd.messages.clear();
  EXPECT_FALSE(game->LoadGame("tester"));
  EXPECT_TRUE(frontEnd.messages.empty()) << "a missing file is a new player's";
}

TEST_F(GameProgressTest, AFailedSaveIsReportedAndKeepsTheOldOne) {
  Enter("loc_a");
  ASSERT_TRUE(game->SaveGame("tester"));
  const std::vector<char> old = SaveBytes();
  game->mTutorialId = "tut09";
  platform::SetAtomicWriteFaultHook(
      [](platform::AtomicWriteStep step) { return step != platform::AtomicWriteStep::kWrite; });
  EXPECT_FALSE(game->SaveGame("tester"));
  EXPECT_FALSE(game->SaveGame("tester"));
  platform::SetAtomicWriteFaultHook(nullptr);
  EXPECT_EQ(SaveBytes(), old);
  // The player hears of it once per screen.
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_NE(frontEnd.messages[0].find("could not be saved"), std::string::npos);
  // The old save still loads (into this screen: a new one would save first).
  ASSERT_TRUE(game->LoadGame("tester"));
  EXPECT_EQ(game->mLocationName, "loc_a");
  EXPECT_EQ(game->mTutorialId, "");
}

TEST_F(GameProgressTest, LongAndNonLatinNamesSaveAndLoad) {
  Enter("loc_a");
  const std::string chinese20 =
      "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE6\x9D\x8E\xE5\x8D\x8E\xE5\xBC\xA0\xE4\xBC\x9F\xE5\x88\x98"
      "\xE8\x8A\xB3\xE9\x99\x88\xE9\x9D\x99\xE6\x9D\xA8\xE6\xB4\x8B\xE8\xB5\xB5\xE5\xBC\xBA\xE9\xBB\x84"
      "\xE6\x95\x8F\xE5\x91\xA8\xE6\x9D\xB0\xE5\x90\xB4";
  const std::string letters300(300, 'a');
  const std::string letters301 = letters300 + "b";
  for (const std::string& name : {chinese20, letters300, letters301}) {
    game->mTutorialId = "tut_" + std::to_string(name.size());
    ASSERT_TRUE(game->SaveGame(name)) << name.size();
    EXPECT_TRUE(frontEnd.messages.empty());
  }
  for (const std::string& name : {chinese20, letters300, letters301}) {
    NewScreen();
    ASSERT_TRUE(game->LoadGame(name)) << name.size();
    EXPECT_EQ(game->mTutorialId, "tut_" + std::to_string(name.size()));
  }
  // Three players, three files (beside the screen's own player's).
  std::set<std::string> files;
  for (const std::string& name : {chinese20, letters300, letters301}) {
    const std::string path = ProgressFilePath(name);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    files.insert(path);
  }
  EXPECT_EQ(files.size(), 3u);
}

TEST_F(GameProgressTest, TheScreensHintBarChargesAndIsSavedWithTheGame) {
  Enter("loc_a");
  frontEnd.tips = false;  // with tips off the charge never pauses
  for (int i = 0; i < 3001 && !game->GetHintBar().IsReady(); ++i) game->Update();
  game->Update();
  ASSERT_TRUE(game->GetHintBar().IsReady());
  // No current task: the INT_QUEST hint shows nothing and changes nothing.
  game->ShowHint();
  ASSERT_TRUE(game->SaveGame("tester"));

  // The closing screen saves once more; the new one charges from 0.
  NewScreen();
  EXPECT_FALSE(game->GetHintBar().IsReady());
  ASSERT_TRUE(game->LoadGame("tester"));
  EXPECT_TRUE(game->GetHintBar().IsReady());
  EXPECT_EQ(game->GetHintBar().GetState(), HintBar::kReady);
  game.reset();
}

// A profile whose game is in progress: a new screen loads it at once.
class ResumingFrontEnd : public gamescreen_test::TestFrontEnd {
 public:
  bool IsGameInProgress() override { return true; }
};

TEST_F(GameProgressTest, ASavedHintChargeComesBackOnTheLoadedGame) {
  // The screen binds its hint bar before its constructor loads the game, so
  // the saved charge lands in the bar the new screen charges.
  Enter("loc_a");
  frontEnd.tips = false;
  for (int i = 0; i < 1234; ++i) game->Update();
  const int32_t charge = game->GetHintBar().GetCharge();
  ASSERT_EQ(game->GetHintBar().GetState(), HintBar::kCharging);
  ASSERT_GT(charge, 12000);
  ASSERT_TRUE(game->SaveGame("tester"));

  ResumingFrontEnd resuming;
  resuming.tips = false;
  game.reset();
  manager.Clear();
  game = std::make_unique<cGame>("interface", "Root");
  EXPECT_EQ(game->mLocationName, "loc_a");
  EXPECT_EQ(game->GetHintBar().GetState(), HintBar::kCharging);
  EXPECT_EQ(game->GetHintBar().GetCharge(), charge);
  game->Update();
  EXPECT_EQ(game->GetHintBar().GetCharge(), charge + 10);  // charging on from there

  // A ready bar comes back ready, silently: button shown, lights off.
  game->GetHintBar().MakeReady(false);
  game.reset();  // the closing screen saves it
  manager.Clear();
  game = std::make_unique<cGame>("interface", "Root");
  EXPECT_TRUE(game->GetHintBar().IsReady());
  game.reset();
}

}  // namespace game_progress_test
}  // namespace Orvo
