// The game's application object: what its constructor prepares (language
// folder, game folder, title, players' settings and volumes, tables), what
// its destructor saves and in which order (a quit signal asking nobody), and
// the pause menu on focus loss.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "GameAppTestSupport.h"
#include "ProfileBytes.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/ProductInfo.h"
#include "core/util/UnicodeText.h"
#include "frontend/app/GameApp.h"
#include "frontend/gamedialogs/GameScreenDialogs.h"
#include "frontend/loading/ResourceBinding.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "gameplay/screen/ScreenDialogServices.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/WorkingFolder.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHeadless.h"
#include "scene/host/Menu.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/LanguageFolder.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace gameapp_test {
namespace {

using Orvo::GameApp;
using Orvo::gGameSettings;

// Reads what the framework keeps to itself.
class TestGameApp : public GameApp {
 public:
  double AmbientVolume() const { return ambientVolume; }
};

// The text file: UTF-16LE with its signature.
std::vector<uint8_t> TextFile(const std::u16string& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

class GameAppTest : public SandboxTest {
 protected:
  void TearDown() override {
    app.reset();
    Orvo::gPauseMenuOpen = false;
    SandboxTest::TearDown();
  }
  // The start-up folder as the game's content folder (it holds the
  // framework's resource descriptor).
  void MakeStartTheGameFolder() { WriteText(start / "data" / "data.xml", "<ResourceManifest/>"); }
  void Construct() { app = std::make_unique<TestGameApp>(); }

  std::unique_ptr<TestGameApp> app;
};

TEST_F(GameAppTest, LanguageFolderComesFromTheStartFolderBeforeTheMoveToTheGameFolder) {
  struct Case {
    const char* ini;  // null: no file
    bool startIsGameFolder;
    std::string language;
  };
  const std::vector<Case> cases = {
      {nullptr, true, "loc\\"},
      {"[main]\nloc=fr\n", true, "loc\\fr\\"},
      {"[main]\nloc=fr\n", false, "loc\\fr\\"},
      {"[main]\nloc=..\n", true, "loc\\"},
  };
  for (const Case& c : cases) {
    fs::current_path(root);
    fs::remove_all(start);
    fs::create_directories(start);
    fs::current_path(start);
    if (c.ini != nullptr) WriteText(start / "loc" / "loc.ini", c.ini);
    if (c.startIsGameFolder) MakeStartTheGameFolder();
    Construct();
    EXPECT_EQ(Orvo::gLanguageFolder, c.language) << (c.ini != nullptr ? c.ini : "(no file)");
    const std::string gameFolder = c.startIsGameFolder ? start.string() + "/" : platform::ExecutableFolder();
    EXPECT_EQ(fs::weakly_canonical(platform::CurrentWorkingFolder()), fs::weakly_canonical(gameFolder));
    app.reset();
    ResetGlobals();
  }
}

TEST_F(GameAppTest, GameFolderIsTheStartFolderOnlyWhenItHoldsTheContent) {
  const std::string exe = "/opt/game/";
  EXPECT_EQ(GameApp::ChooseGameFolder(start.string() + "/", exe), exe);
  WriteText(start / "main.pak", "x");
  EXPECT_EQ(GameApp::ChooseGameFolder(start.string() + "/", exe), start.string() + "/");
  fs::remove(start / "main.pak");
  MakeStartTheGameFolder();
  EXPECT_EQ(GameApp::ChooseGameFolder(start.string() + "/", exe), start.string() + "/");
  // A folder by that name is no content.
  fs::remove_all(start / "data");
  fs::create_directories(start / "data" / "data.xml");
  EXPECT_EQ(GameApp::ChooseGameFolder(start.string() + "/", exe), exe);
  EXPECT_EQ(GameApp::ChooseGameFolder("", exe), exe);
}

TEST_F(GameAppTest, TitleComesFromTheTextTable) {
  MakeStartTheGameFolder();
  Construct();
  EXPECT_EQ(app->mWindowTitle, L" - ") << "no text table";
  app.reset();
  WriteBytes(start / "data" / "data.txt", TextFile(u"product_name;Silvaquen Gold\r\nproduct_version;2.5\r\n"));
  Construct();
  EXPECT_EQ(app->mWindowTitle, L"Silvaquen Gold - 2.5");
  EXPECT_EQ(Orvo::GetFrontEndServices().GetText("product_version"), L"2.5") << "the scene engine reads the table";
}

TEST_F(GameAppTest, FirstRunAppliesTheFirstRunVolumesAndPreparesTheTables) {
  MakeStartTheGameFolder();
  Construct();
  EXPECT_FALSE(Orvo::GetFrontEndServices().HasPlayer());
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.5f);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.7f);
  EXPECT_TRUE(gGameSettings.fullScreen);
  EXPECT_EQ(app->mCompanyName, "Hollowmere");
  EXPECT_EQ(app->mRegistryKey, "Silvaquen");
  EXPECT_TRUE(app->mAutoEnable3D);
  EXPECT_FALSE(Orvo::gScreenModeChanged);

  EXPECT_EQ(Orvo::gParticleSineTable[0], 0.0f);
  EXPECT_NEAR(Orvo::gParticleSineTable[256], 1.0f, 1e-6f);
  EXPECT_NEAR(Orvo::gParticleSineTable[512], 0.0f, 1e-5f);

  // Orthographic over the window the framework had at construction.
  EXPECT_FLOAT_EQ(app->mProjectionMatrix.m[0][0], 2.0f / static_cast<float>(app->mWidth));
  EXPECT_FLOAT_EQ(app->mProjectionMatrix.m[1][1], 2.0f / static_cast<float>(app->mHeight));
  EXPECT_FLOAT_EQ(app->mProjectionMatrix.m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(app->mProjectionMatrix.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(app->mViewMatrix.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(app->mWorldMatrix.m[0][1], 0.0f);
  EXPECT_NE(Orvo::gSceneStateManager, nullptr);
  EXPECT_EQ(Orvo::gGameApp, nullptr) << "set by InitGame, not by the constructor";
}

TEST_F(GameAppTest, SavedPlayerIsRestoredWithEverySetting) {
  MakeStartTheGameFolder();
  // A hard player without tips, windowed, with the system cursor and quiet
  // ambient sounds.
  WriteBytes(dataFolder / "profilex.dat",
             ProfileFile(2, u"Hard", {{u"Easy"}, {u"Hard", 0, 0, 0, 0.2f, 0.4f, 0.3f, 1, 0, 1}}));
  Construct();
  Orvo::FrontEndServices& frontEnd = Orvo::GetFrontEndServices();
  ASSERT_TRUE(frontEnd.HasPlayer());
  EXPECT_EQ(frontEnd.GetPlayerName(), "Hard");
  EXPECT_EQ(gGameSettings.difficulty, 1) << "Enter in the difficulty dialog keeps the player on hard";
  EXPECT_EQ(frontEnd.GetDifficulty(), 1);
  EXPECT_FALSE(gGameSettings.tips);
  EXPECT_FALSE(frontEnd.GetShowTutorials());
  EXPECT_FALSE(gGameSettings.fullScreen);
  EXPECT_FALSE(gGameSettings.customCursor);
  EXPECT_FALSE(Orvo::gUseCustomCursors);
  EXPECT_TRUE(frontEnd.IsGameInProgress());
  EXPECT_FLOAT_EQ(gGameSettings.ambientVolume, 0.3f);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.2f);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.4f);
  EXPECT_DOUBLE_EQ(app->AmbientVolume(), 0.3f) << "a saved ambient volume is heard";
  EXPECT_TRUE(app->mWindowed) << "no window-mode switch before the window exists";
}

TEST_F(GameAppTest, PlayerNamesReachTheGameScreenInUtf8) {
  MakeStartTheGameFolder();
  WriteBytes(dataFolder / "profilex.dat", ProfileFile(1, u"\u0410\u043d\u043d\u0430", {{u"\u0410\u043d\u043d\u0430"}}));
  Construct();
  EXPECT_EQ(Orvo::GetFrontEndServices().GetPlayerName(), "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0");
}

class CountingDialogServices : public Orvo::ScreenDialogServices {
 public:
  void OpenDialog(Orvo::cGame&, Orvo::GameDialog dialog) override {
    if (dialog == Orvo::GameDialog::kPauseMenu) ++pauseMenus;
  }
  int pauseMenus = 0;
};

TEST_F(GameAppTest, PlayersAndTheirSettingsSurviveARestart) {
  MakeStartTheGameFolder();
  Construct();
  ASSERT_TRUE(Orvo::gProfileStore.AddProfile(u"Vera"));
  // What the difficulty and options dialogs write.
  Orvo::gCurrentProfile->difficulty = 1;
  Orvo::gCurrentProfile->tips = 0;
  Orvo::gCurrentProfile->ambientVolume = 0.25f;
  app->mStartUpDone = true;
  app->mWindowed = true;  // left windowed
  app.reset();
  gGameSettings = Orvo::GameSettings();

  Construct();
  ASSERT_NE(Orvo::gCurrentProfile, nullptr);
  EXPECT_EQ(Orvo::GetFrontEndServices().GetPlayerName(), "Vera");
  EXPECT_EQ(gGameSettings.difficulty, 1);
  EXPECT_FALSE(gGameSettings.tips);
  EXPECT_FALSE(gGameSettings.fullScreen) << "the window mode of the last exit";
  EXPECT_DOUBLE_EQ(app->AmbientVolume(), 0.25f);
}

TEST_F(GameAppTest, AnExitBeforeTheWindowOpenedKeepsThePlayersWindowMode) {
  MakeStartTheGameFolder();
  WriteBytes(dataFolder / "profilex.dat", ProfileFile(1, u"Full", {{u"Full", 1}}));
  Construct();
  ASSERT_TRUE(app->mWindowed) << "the framework's default before start-up";
  app.reset();
  EXPECT_EQ(ReadBytes(dataFolder / "profilex.dat")[56 + 40], 1);
  EXPECT_TRUE(gGameSettings.fullScreen);
}

// The fault of one start with a players file cut short: the exit's save
// replaced it with none. The players it holds whole survive the start, the
// damaged file is kept aside.
TEST_F(GameAppTest, AStartWithADamagedPlayersFileLosesNoPlayer) {
  MakeStartTheGameFolder();
  std::vector<uint8_t> damaged = ProfileFile(3, u"Bo", {{u"Al"}, {u"Bo"}, {u"Cy"}});
  damaged.pop_back();
  WriteBytes(dataFolder / "profilex.dat", damaged);
  Construct();
  EXPECT_EQ(Orvo::GetFrontEndServices().GetPlayerName(), "Bo");
  app.reset();
  Orvo::gProfileStore = Orvo::ProfileStore();
  ASSERT_TRUE(Orvo::gProfileStore.Load("profilex.dat"));
  ASSERT_EQ(Orvo::gProfileStore.GetCount(), 2u);
  EXPECT_EQ(Orvo::gProfileStore.GetProfile(0)->GetName(), u"Al");
  EXPECT_EQ(Orvo::gProfileStore.GetProfile(1)->GetName(), u"Bo");
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dataFolder)) {
    if (entry.path().filename().string().rfind("profilex.dat.unreadable-", 0) == 0) {
      ++kept;
      EXPECT_EQ(ReadBytes(entry.path()), damaged);
    }
  }
  EXPECT_EQ(kept, 1);
}

// A process id no process has: a child that has ended.
pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

struct ExitCalled {
  int32_t code;
};
void ThrowOnExit(int32_t exitCode) { throw ExitCalled{exitCode}; }

// The start sweeps away the temporary files of the game's own saves that
// killed writes left, and nothing else: not a file that only looks like one,
// not one a write may still be at (young, or locked by a writer whose process
// id means nothing here: another process namespace, another machine), and
// nothing at all in a second copy, whose first copy may be saving.
TEST_F(GameAppTest, OnlyTheRunningCopySweepsAndOnlyTheStaleFilesOfItsOwnSaves) {
  Orvo::ScopedMainWindowFactory headless(&MakeHeadlessWindow);
  MakeStartTheGameFolder();
  const std::string dead = std::to_string(EndedProcessId());
  const auto old = std::chrono::seconds(platform::kStaleTemporaryFileAge + 60);
  const std::vector<fs::path> stale = {
      dataFolder / ("profilex.dat.tmp-" + dead + "-a1B2c3"),
      dataFolder / ("Anna.dat.tmp-" + dead + "-ZZZZZZ"),
      dataFolder / ("J%00F6rg.dat.tmp-" + dead + "-ZZZZZZ"),
      dataFolder / "Cashed" / "sounds" / ("tick.wav.tmp-" + dead + "-q9Q9q9"),
      dataFolder / ("20261216093000.dmo.tmp-" + dead + "-abcdef"),
  };
  const fs::path young = dataFolder / ("profilex.dat.tmp-" + dead + "-b2C3d4");
  const fs::path locked = dataFolder / ("Anna.dat.tmp-" + dead + "-c3D4e5");
  const std::vector<fs::path> foreign = {
      dataFolder / ("notes.txt.tmp-" + dead),
      dataFolder / "holiday.jpg.tmp-2147483647",
      dataFolder / ("holiday.jpg.tmp-" + dead + "-a1B2c3"),
      dataFolder / ("crash.txt.tmp-" + dead),
      dataFolder / ("Anna.dat.tmp-0" + dead + "-a1B2c3"),
      dataFolder / ("J\xC3\xB6rg.dat.tmp-" + dead + "-a1B2c3"),  // no name maps to it
      dataFolder / "sub" / ("Anna.dat.tmp-" + dead + "-a1B2c3"),
      dataFolder / "Anna.dat",
      root / ("outside.dat.tmp-" + dead + "-a1B2c3"),
  };
  for (const fs::path& path : stale) WriteText(path, "half a save");
  for (const fs::path& path : foreign) WriteText(path, "keep");
  WriteText(young, "a save under way");
  WriteText(locked, "a save under way");
  for (const auto& list : {stale, foreign, std::vector<fs::path>{locked}}) {
    for (const fs::path& path : list) fs::last_write_time(path, fs::last_write_time(path) - old);
  }
  const int held = open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const Orvo::ExitHook previousExit = Orvo::SetExitHook(&ThrowOnExit);

  {
    platform::SingleInstance first;
    ASSERT_EQ(first.Acquire(platform::XdgRuntimeDir(), Orvo::kProductName), platform::SingleInstance::Outcome::kFirst);
    Construct();
    app->mSoundDisabled = true;
    app->mCommandLineParsed = true;
    testing::internal::CaptureStderr();
    EXPECT_THROW(app->StartUp(false), ExitCalled) << "a second copy ends";
    testing::internal::GetCapturedStderr();
    for (const fs::path& path : stale) EXPECT_TRUE(fs::exists(path)) << "a second copy sweeps nothing: " << path;
    app.reset();
  }

  Construct();
  app->mSoundDisabled = true;
  app->mCommandLineParsed = true;
  app->StartUp(false);
  Orvo::SetExitHook(previousExit);
  close(held);
  for (const fs::path& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const fs::path& path : foreign) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(young));
  EXPECT_TRUE(fs::exists(locked));
}

void FailOnExit(int32_t exitCode) { ADD_FAILURE() << "the program exited with code " << exitCode; }

TEST_F(GameAppTest, InitGameOpensThePlayersWindowModeAndSwitchesRecordIt) {
  Orvo::ScopedMainWindowFactory headless(&MakeHeadlessWindow);
  const Orvo::ExitHook previousExit = Orvo::SetExitHook(&FailOnExit);
  fs::current_path(SILVA_SOURCE_DIR "/demo");
  WriteBytes(dataFolder / "profilex.dat", ProfileFile(1, u"Win", {{u"Win", 0}}));
  Construct();
  app->mSoundDisabled = true;
  app->mCommandLineParsed = true;
  app->InitGame();
  ASSERT_FALSE(app->mShutdown.load());
  EXPECT_EQ(Orvo::gGameApp, app.get());
  EXPECT_TRUE(app->mWindowed) << "a windowed player's window";
  // The demo has splash pictures: the splash screen fades in under the overlay.
  EXPECT_EQ(Orvo::gCurrentScreenIndex, Orvo::kScreenSplash);
  EXPECT_EQ(app->mWidgetManager->mWidgets.size(), 2u);
  EXPECT_EQ(app->mWidgetManager->mWidgets.back(), app->GetFade());
  // The scene files' object classes are known: the stand-in menu's backdrop
  // is a sprite with its picture.
  app->SwitchScreen(Orvo::kScreenMainMenu, 0);
  auto* menu = dynamic_cast<Orvo::cMenu*>(app->GetScreen(Orvo::kScreenMainMenu));
  ASSERT_NE(menu, nullptr);
  auto* backdrop = dynamic_cast<Orvo::SceneSprite*>(menu->GetRoot()->FindObject("back"));
  ASSERT_NE(backdrop, nullptr);
  EXPECT_NE(backdrop->mImage, nullptr);

  app->SwitchScreenMode(false, true, false);
  EXPECT_FALSE(app->mWindowed);
  EXPECT_TRUE(Orvo::gScreenModeChanged);
  EXPECT_TRUE(gGameSettings.fullScreen);
  EXPECT_EQ(Orvo::gCurrentProfile->fullScreen, 1);
  app->SwitchScreenMode(true, true, false);
  EXPECT_EQ(Orvo::gCurrentProfile->fullScreen, 0);
  EXPECT_FALSE(gGameSettings.fullScreen);
  app.reset();
  EXPECT_EQ(Orvo::gGameApp, nullptr);
  EXPECT_EQ(ReadBytes(dataFolder / "profilex.dat")[56 + 40], 0);
  Orvo::SetExitHook(previousExit);
}

// Two application objects in a row: the first one's particle presets, fonts
// and sound ids (which point into its freed caches) must be gone, and the
// second registers its own.
TEST_F(GameAppTest, ASecondApplicationObjectFindsNothingOfTheFirst) {
  Orvo::ScopedMainWindowFactory headless(&MakeHeadlessWindow);
  const Orvo::ExitHook previousExit = Orvo::SetExitHook(&FailOnExit);
  fs::current_path(SILVA_SOURCE_DIR "/demo");
  // Registered by someone else: it outlives both.
  Orvo::ParticlePreset* foreign = Orvo::CreateParticlePreset("test_foreign_preset");
  for (int run = 0; run < 2; ++run) {
    Construct();
    app->mSoundDisabled = true;
    app->mCommandLineParsed = true;
    app->InitGame();
    ASSERT_FALSE(app->mShutdown.load()) << "run " << run;
    EXPECT_EQ(Orvo::gParticlePresets.size(), 48u) << "run " << run;
    const Orvo::ParticlePreset* spark = Orvo::FindParticlePreset("hint_spark1");
    ASSERT_NE(spark, nullptr) << "run " << run;
    EXPECT_NE(spark->image, nullptr) << "run " << run;
    EXPECT_NE(Orvo::gFontGeneral, nullptr) << "run " << run;
    app.reset();
    EXPECT_EQ(Orvo::gParticlePresets.size(), 1u) << "run " << run;
    EXPECT_EQ(Orvo::FindParticlePreset("test_foreign_preset"), foreign) << "run " << run;
    EXPECT_EQ(Orvo::gFontGeneral, nullptr) << "run " << run;
    EXPECT_EQ(Orvo::gFontText, nullptr) << "run " << run;
    ResetGlobals();
  }
  Orvo::ClearParticlePresets();
  Orvo::SetExitHook(previousExit);
}

// The game screen on the game-screen fixture, as the screen switch makes it,
// with dialog services that count the dialogs it opens (they outlive the screen).
class GameAppWithScreenTest : public GameAppTest {
 protected:
  void SetUp() override {
    GameAppTest::SetUp();
    for (const auto& entry : fs::directory_iterator(SILVA_TEST_DATA_DIR "/screen/data")) {
      fs::create_directories(start / "data");
      fs::copy(entry.path(), start / "data" / entry.path().filename(), fs::copy_options::recursive);
    }
    MakeStartTheGameFolder();
    Orvo::RegisterSceneObjectClasses();
    Orvo::InstallScreenDialogServices(&dialogServices);
  }
  void TearDown() override {
    app.reset();
    Orvo::InstallScreenDialogServices(nullptr);
    GameAppTest::TearDown();
  }
  Orvo::cGame* ShowGameScreen() {
    Orvo::Widget* game =
        app->GetScreenSwitcher().PlaceScreen(Orvo::kScreenGame, std::make_unique<Orvo::cGame>("interface", "Root"));
    return static_cast<Orvo::cGame*>(game);
  }

  CountingDialogServices dialogServices;
};

TEST_F(GameAppWithScreenTest, LosingTheFocusOpensThePauseMenuOnlyOnTheGameScreenAndOnce) {
  Construct();
  // The application installs the front end's dialogs; the counting dialog services
  // take their place here.
  EXPECT_NE(dynamic_cast<Orvo::GameScreenDialogs*>(Orvo::GetInstalledScreenDialogServices()), nullptr);
  Orvo::InstallScreenDialogServices(&dialogServices);
  // Splash, loading and main menu: nothing happens.
  app->GetScreenSwitcher().PlaceScreen(Orvo::kScreenMainMenu, std::make_unique<Orvo::Widget>());
  app->LostFocus();
  app->GotFocus();
  EXPECT_EQ(dialogServices.pauseMenus, 0);

  ShowGameScreen();
  app->GotFocus();
  EXPECT_EQ(dialogServices.pauseMenus, 0) << "gaining the focus opens nothing";
  app->LostFocus();
  EXPECT_EQ(dialogServices.pauseMenus, 1);
  app->LostFocus();
  app->GotFocus();
  app->LostFocus();
  EXPECT_EQ(dialogServices.pauseMenus, 1) << "not a second time while it is open";
  Orvo::gPauseMenuOpen = false;  // the pause menu closed
  app->LostFocus();
  EXPECT_EQ(dialogServices.pauseMenus, 2);
}

struct FirstWrite {
  static inline int writes = 0;
  static inline bool gameShown = false;
  static inline bool stateAlive = false;
  static inline Orvo::WidgetManager* widgets = nullptr;
};

TEST_F(GameAppWithScreenTest, DestructionSavesTheGameFirstAndTheWindowModeIntoTheProfile) {
  WriteBytes(dataFolder / "profilex.dat", ProfileFile(1, u"Anna", {{u"Anna"}}));
  const std::vector<uint8_t> before = ReadBytes(dataFolder / "profilex.dat");
  Construct();
  ShowGameScreen();
  Orvo::gSceneStateManager->SetIntVar("TEST_MARK", 7);
  // Full screen in the settings, windowed at exit.
  ASSERT_TRUE(gGameSettings.fullScreen);
  app->mStartUpDone = true;  // as if the window had opened
  app->mWindowed = true;

  FirstWrite::writes = 0;
  FirstWrite::widgets = app->mWidgetManager.get();
  platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep step) {
    if (step == platform::AtomicWriteStep::kOpen && FirstWrite::writes++ == 0) {
      // Still on the screen: the game screen's own save, when the widget tree
      // is emptied, comes after it was taken off.
      FirstWrite::gameShown = Orvo::gGame != nullptr && FirstWrite::widgets->HasChild(Orvo::gGame);
      FirstWrite::stateAlive = Orvo::gSceneStateManager != nullptr;
    }
    return true;
  });
  app.reset();
  platform::SetAtomicWriteFaultHook(nullptr);

  EXPECT_GE(FirstWrite::writes, 2);
  EXPECT_TRUE(FirstWrite::gameShown && FirstWrite::stateAlive) << "the first save ran before the tear-down";
  Orvo::ProgressRecord record;
  ASSERT_EQ(Orvo::ReadProgressFile(Orvo::ProgressFilePath(std::wstring(L"Anna")), &record),
            Orvo::ProgressLoadResult::kLoaded);

  const std::vector<uint8_t> after = ReadBytes(dataFolder / "profilex.dat");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[56 + 40], 0) << "the profile keeps the windowed mode of the exit";
  EXPECT_EQ(after[56 + 56], 1) << "the game screen marked a game in progress";
  EXPECT_FALSE(gGameSettings.fullScreen);
  EXPECT_EQ(Orvo::gSceneStateManager, nullptr);
}

// The disk refuses the players file once the game screen is gone (its
// saves come first), or every write, as a full disk or a read-only or
// immutable file would.
struct RefusedWrites {
  static inline bool gameToo = false;
  static bool Hook(platform::AtomicWriteStep step) {
    return step != platform::AtomicWriteStep::kOpen || (!gameToo && Orvo::gGame != nullptr);
  }
};

// A quit signal (SIGTERM, SIGINT: a logout, a shut-down) ends the game at
// once whatever cannot be saved: what can be written is, each failure goes
// to stderr, and no box waits for an answer. Closing the window as a player
// still shows the box. The signal's quit comes as a close of the invisible
// window, the window's own close as a close of the main window.
TEST_F(GameAppWithScreenTest, AQuitSignalEndsTheGameWithNoBoxForWhatCannotBeSaved) {
  const std::string players = "The players could not be saved";
  const std::string progress = "Your progress could not be saved";
  struct Case {
    const char* what;
    platform::WindowId closed;
    bool gameRefused;  // the game's saves too, not only the players'
    std::vector<std::string> boxes;
    std::vector<std::string> onStderr;
  } cases[] = {
      {"SIGTERM, the players file refused", platform::kInvisibleWindowId, false, {}, {players}},
      {"SIGTERM, every write refused", platform::kInvisibleWindowId, true, {}, {progress, players}},
      {"the window closed, the players file refused", platform::kMainWindowId, false, {players}, {}},
  };
  const fs::path game = Orvo::ProgressFilePath(std::wstring(L"Anna"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(game);
    WriteBytes(dataFolder / "profilex.dat", ProfileFile(1, u"Anna", {{u"Anna"}}));
    Construct();
    ShowGameScreen();
    const std::vector<uint8_t> before = ReadBytes(dataFolder / "profilex.dat");
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&boxes](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return platform::IDOK;
    });
    platform::Message close;
    close.mMessage = platform::WM_CLOSE;
    close.mWindow = c.closed;
    app->HandleWindowMessage(close);
    RefusedWrites::gameToo = c.gameRefused;
    platform::SetAtomicWriteFaultHook(&RefusedWrites::Hook);
    testing::internal::CaptureStderr();
    app.reset();
    const std::string said = testing::internal::GetCapturedStderr();
    platform::SetAtomicWriteFaultHook(nullptr);
    platform::SetMessageBoxHandler(nullptr);

    ASSERT_EQ(boxes.size(), c.boxes.size()) << said;
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].rfind(c.boxes[i], 0), 0u) << boxes[i];
    for (const std::string& failure : c.onStderr) EXPECT_NE(said.find(failure), std::string::npos) << said;
    Orvo::ProgressRecord record;
    EXPECT_EQ(Orvo::ReadProgressFile(game.string(), &record) == Orvo::ProgressLoadResult::kLoaded, !c.gameRefused)
        << "the game saved where the disk took it";
    EXPECT_EQ(ReadBytes(dataFolder / "profilex.dat"), before) << "the players file as it was";
    ResetGlobals();
  }
}

}  // namespace
}  // namespace gameapp_test
