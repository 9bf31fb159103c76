// The game's start-up on a headless framework: the first screen (loading or
// splash) fading in from black, the loading thread binding the sounds and
// its failure shown on the main thread, a missing start-up font ending the
// program fatally with its message, and the game seed of a played-back demo.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/demo/DemoFile.h"
#include "app/resources/ResourceManager.h"
#include "app/widgets/Dialog.h"
#include "app/widgets/WidgetManager.h"
#include "frontend/init/GameInit.h"
#include "frontend/loading/AppLoading.h"
#include "frontend/loading/GameSoundIds.h"
#include "frontend/loading/ResourceBinding.h"
#include "frontend/screens/AppScreens.h"
#include "platform/window/WindowHeadless.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/resources/ResourceCache.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::screens_test {
namespace {

// Runs InitGameFrontEnd on a framework application object with a headless window, a scratch folder
// for its files and pictures of a fixed size. The exit hook throws ExitCalled, so a fatal end of
// the program reaches the test as an exception. InitApp joins the framework to AppLoading and
// AppScreens and collects error texts in a list. A test writes its manifest, makes the app and
// starts it; those that follow the loading then wait for the thread and run the completion step
// themselves. Sounds, fonts, presets and the screen index are globals, so the fixture resets them
// between tests.
struct ExitCalled {
  int32_t code;
};
void ThrowOnExit(int32_t code) { throw ExitCalled{code}; }
platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

// The framework's application object with the game's loading and screens.
class InitApp : public OrvoAppBase {
 public:
  // The product name is set in the constructor, before any start-up step can run.
  InitApp() { mProductName = "InitGameTest"; }
  // The loading thread ends first (it works on the members below), then the
  // screens and the cached pictures go before the framework's image
  // registry does. The game's application object does the same.
  ~InitApp() override {
    WaitForLoadingThread();
    screens.GetSwitcher().DeleteScreens();
    if (gResourceCache != nullptr) gResourceCache->FreeAll();
  }
  // Takes the place of reading real arguments: the two demo members decide the outcome, so a test
  // has to fill them before it calls InitGameFrontEnd.
  void ParseCommandLine() override {
    mPlayingDemo = asDemoPlayer;
    if (asDemoPlayer) mDemoFileName = demoFile;
    mCommandLineParsed = true;
  }
  // Keeps the text instead of showing it, so a test can check how many errors came up and at what
  // point.
  void ShowError(const std::string& text) override { errors.push_back(text); }
  // Runs on the loading thread, while LoadingThreadCompleted belongs to the main thread's
  // completion step. Errors met here are therefore kept in loading until that step shows them.
  void LoadingThreadProc() override { loading.Run(); }
  void LoadingThreadCompleted() override { loading.Complete(false); }

  bool asDemoPlayer = false;
  std::string demoFile;
  std::vector<std::string> errors;
  // Both members get a reference to the app while it is still being constructed. They are
  // destroyed after the destructor body, which is why the thread has to be waited for there.
  AppLoading loading{*this};
  AppScreens screens{*this};
};

// A mono 16-bit WAV of a few silent samples.
std::string TinyWav() {
  std::string wav = "RIFF";
  // WAV numbers are little-endian, so the lowest byte goes first: 100 becomes the bytes 100, 0, 0,
  // 0.
  const auto u32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto u16 = [&wav](uint16_t v) {
    wav += static_cast<char>(v & 0xFF);
    wav += static_cast<char>(v >> 8);
  };
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes + 64 data bytes - 8 = 100.
  u32(36 + 64);
  wav += "WAVEfmt ";
  // The format chunk has 16 bytes: PCM, one channel, 22050 samples a second, 22050 * 2 = 44100
  // bytes a second, 2 bytes a sample frame and 16 bits a sample.
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  wav += "data";
  // 64 bytes of data are 32 samples of 2 bytes.
  u32(64);
  wav += std::string(64, '\0');
  return wav;
}

// Builds the manifest with the groups "Loading" and "Game". Each flaw a test needs is made by
// leaving one entry out: the font FONT_TEXT or the sound named by skippedSound.
std::string Manifest(bool withFontText, const std::string& skippedSound = "") {
  std::string text = "<ResourceManifest>\n<Resources id=\"Loading\">\n";
  text += "<Font id=\"FONT_GENERAL\" path=\"!sys:DejaVu Sans\" size=\"12\"/>\n";
  if (withFontText) text += "<Font id=\"FONT_TEXT\" path=\"!sys:DejaVu Sans\" size=\"14\"/>\n";
  text += "</Resources>\n<Resources id=\"Game\">\n<SetDefaults path=\"sounds\\\" idprefix=\"\"/>\n";
  // Every id names the same file under sounds, so the one tick.wav that SetUp writes serves them
  // all.
  for (const char* id : kGameSoundIds) {
    if (id != skippedSound) text += std::string("<Sound id=\"") + id + "\" path=\"tick\"/>\n";
  }
  return text + "</Resources>\n</ResourceManifest>\n";
}

class GameInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string runtime = (folder.Path() / "runtime").string();
    std::filesystem::create_directories(runtime);
    // The XDG rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // The three variables point into the scratch folder, so what the program looks up or writes
    // through them stays out of the user's real folders. They have to be set before a test makes
    // its app.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.Path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
    folder.Write("sounds/tick.wav", TinyWav());
    folder.Write("data/splash.xml", SceneFile("splash", ""));
    folder.Write("data/loading.xml", SceneFile("Loading", kLoadingObjects));
    // Start from nothing bound, so that a sound or preset found later comes from this test's own
    // start-up.
    UnbindGameSounds();
    ClearParticlePresets();
    gFadeAlpha = 255;
    gCurrentScreenIndex = -1;
  }
  void TearDown() override {
    UnbindGameSounds();
    ClearParticlePresets();
    // The app is local to the test body and already gone here, so pointers to its fonts must not
    // reach the next test.
    gFontGeneral = gFontText = nullptr;
    gCurrentScreenIndex = -1;
    SetExitHook(previousExit);
  }
  // The loading thread's end, then the main thread's completion step.
  static void FinishLoading(InitApp& app) {
    // The thread has to end before the completion step. A failed assertion returns from this
    // helper only: CompleteLoading is skipped, but the calling test goes on.
    app.WaitForLoadingThread();
    ASSERT_TRUE(app.mLoadingDone.load());
    app.CompleteLoading();
  }

  // Members are destroyed in reverse order, so the folder outlasts the rest, and images outlasts
  // the engine whose cache points to it.
  ScratchCurrentFolder folder{"game_init"};
  FixedSizeImages images{8, 8};
  SceneEngine engine{&images};
  ScopedMainWindowFactory windows{&MakeHeadlessWindow};
  // Installs the throwing hook while the fixture is constructed and keeps the earlier one for
  // TearDown to put back.
  ExitHook previousExit = SetExitHook(&ThrowOnExit);
};

TEST_F(GameInitTest, WithoutSplashPicturesTheLoadingScreenFadesInAndLoadingBindsEverySound) {
  folder.Write("data/data.xml", Manifest(true));
  InitApp app;
  ASSERT_EQ(InitGameFrontEnd(app, app.screens, GameInitSteps{}), GameInitResult::kStarted);
  EXPECT_EQ(gCurrentScreenIndex, kScreenLoading);
  // With the loading screen first, start-up has already started the loading thread; with the
  // splash screen first it has not.
  EXPECT_TRUE(app.mLoadingStarted.load());
  CFade* fade = app.screens.GetSwitcher().GetFade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->mState, kFadeIn);
  EXPECT_EQ(fade->mTarget, kScreenLoading);
  EXPECT_EQ(gFadeAlpha, 255);
  EXPECT_EQ(app.mWidgetManager->mWidgets.back(), fade);
  EXPECT_NE(gFontGeneral, nullptr);
  EXPECT_NE(gFontText, nullptr);
  EXPECT_EQ(gParticlePresets.size(), 47u);

  // The fade starts at 255 and loses 5 an update, so 51 updates reach 0 and hand over the focus,
  // whether or not the thread has ended.
  for (int i = 0; i < 51; ++i) fade->Update();
  EXPECT_EQ(gFadeAlpha, 0);
  EXPECT_EQ(app.mWidgetManager->mFocusWidget, app.screens.GetSwitcher().GetScreen(kScreenLoading));

  FinishLoading(app);
  EXPECT_FALSE(app.loading.HasFailed()) << app.loading.GetError();
  EXPECT_TRUE(app.errors.empty());
  EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 1.0);
  for (size_t i = 0; i < kGameSoundCount; ++i) {
    // Compares index by index with the manager's own ids, so two sounds bound in swapped places
    // would be noticed. It stops at the first mismatch.
    ASSERT_EQ(gGameSounds[i].load(), app.mResourceManager->GetSoundId(kGameSoundIds[i])) << kGameSoundIds[i];
  }
}

TEST_F(GameInitTest, ALoadingFailureIsShownOnTheMainThreadAndTheGameGoesOn) {
  folder.Write("data/data.xml", Manifest(true, "SOUND_ITEMTAKE"));
  InitApp app;
  ASSERT_EQ(InitGameFrontEnd(app, app.screens, GameInitSteps{}), GameInitResult::kStarted);
  // Waits without completing, to look at the state between the two steps: the failure is known,
  // but nothing has been shown.
  app.WaitForLoadingThread();
  EXPECT_TRUE(app.loading.HasFailed());
  EXPECT_TRUE(app.errors.empty()) << "the loading thread showed its error itself";
  FinishLoading(app);
  ASSERT_EQ(app.errors.size(), 1u);
  // rfind with position 0 tests for a prefix, so the message may go on after the id.
  EXPECT_EQ(app.errors[0].rfind("Sound resource not found: SOUND_ITEMTAKE", 0), 0u) << app.errors[0];
  EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 1.0);
}

TEST_F(GameInitTest, ASwitchClosesTheOpenDialogsOfTheFramework) {
  folder.Write("data/data.xml", Manifest(true));
  folder.Write("loc/en/splash0.jpg", "not decoded here");
  InitApp app;
  ASSERT_EQ(InitGameFrontEnd(app, app.screens, GameInitSteps{}), GameInitResult::kStarted);
  // The id is given twice, to the dialog and to the framework's list, and GetDialog finds it by
  // that number.
  app.AddDialogWithId(7, new Dialog(nullptr, nullptr, 7, true, L"", L"", L"", 0));
  ASSERT_EQ(app.GetDialogCount(), 1);
  app.screens.GetSwitcher().SwitchScreen(kScreenSplash, 0);
  EXPECT_EQ(app.GetDialogCount(), 0);
  EXPECT_EQ(app.GetDialog(7), nullptr);
  app.DeleteQueuedWidgets();  // the main loop's step that deletes it
}

TEST_F(GameInitTest, ASplashPictureMakesTheSplashScreenFirst) {
  folder.Write("data/data.xml", Manifest(true));
  // Only the file's presence matters, as FixedSizeImages never reads its bytes.
  folder.Write("loc/en/splash1.jpg", "not decoded here");
  InitApp app;
  ASSERT_EQ(InitGameFrontEnd(app, app.screens, GameInitSteps{}), GameInitResult::kStarted);
  EXPECT_EQ(gCurrentScreenIndex, kScreenSplash);
  EXPECT_EQ(app.screens.GetSwitcher().GetFade()->mTarget, kScreenSplash);
  EXPECT_FALSE(app.mLoadingStarted.load());
}

TEST_F(GameInitTest, AMissingTextFontEndsStartUpFatallyWithItsMessage) {
  folder.Write("data/data.xml", Manifest(false));
  InitApp app;
  bool highScoresRead = false;
  GameInitSteps steps;
  steps.loadHighScores = [&highScoresRead] { highScoresRead = true; };
  try {
    InitGameFrontEnd(app, app.screens, steps);
    // Reached only if the hook was never called; FAIL also leaves the test at once.
    FAIL() << "start-up went on";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, OrvoAppBase::kFatalExitCode);
  }
  // The high scores step comes before the font check, while the screen and the particle presets
  // come after it, so those two are still untouched.
  EXPECT_TRUE(highScoresRead);
  ASSERT_EQ(app.errors.size(), 1u);
  EXPECT_EQ(app.errors[0].rfind("Font resource not found: FONT_TEXT", 0), 0u) << app.errors[0];
  EXPECT_EQ(gCurrentScreenIndex, -1);
  EXPECT_TRUE(gParticlePresets.empty());
}

TEST_F(GameInitTest, DemoPlaybackTakesTheGameSeedFromTheDemoHeader) {
  folder.Write("data/data.xml", Manifest(true));
  InitApp app;
  DemoFileHeader header;
  header.mGameSeed = 987654u;
  // The demo carries the app's own version text, so the two agree.
  header.mVersionText = app.mProductVersion;
  Buffer events;  // the reader wants a stream after the header
  events.WriteLong(0);
  const std::vector<uint8_t> demo = BuildDemoFile(header, events);
  folder.Write("seeded.dmo", std::string(demo.begin(), demo.end()));
  app.asDemoPlayer = true;
  app.demoFile = (folder.Path() / "seeded.dmo").string();
  const uint32_t savedSeed = gGameRandomSeed;
  // A value other than the demo's, so a seed that was never taken over would show up as 1.
  gGameRandomSeed = 1;
  try {
    InitGameFrontEnd(app, app.screens, GameInitSteps{});
  } catch (const ExitCalled& exit) {
    // Records the failure without leaving the test, so the saved seed is still put back below.
    ADD_FAILURE() << "exit " << exit.code << ": " << (app.errors.empty() ? "" : app.errors[0]);
  }
  EXPECT_EQ(gGameRandomSeed, 987654u);
  gGameRandomSeed = savedSeed;
}

}  // namespace
}  // namespace Orvo::screens_test
