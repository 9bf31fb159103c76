// The developer start into the game screen: the game's resource cache with
// its preloaded entries, the scene object classes, then the game screen as
// the top widget, moved to the asked location.

#include "program/PlayLocationApp.h"

#include <cstdio>

#include "app/resources/ResourceManager.h"
#include "app/widgets/WidgetManager.h"
#include "frontend/init/GameParticlePresets.h"
#include "frontend/loading/GameCursor.h"
#include "frontend/loading/ResourceBinding.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/screens/ScreenIndex.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/progress/ProgressRecord.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "minigames/RegisterMiniGames.h"
#include "scene/engineservices/SceneEngineServices.h"
#include "scene/files/AnimationContainer.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/model/SceneRandom.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo {

namespace {

// Where a new game starts, as the game screen itself starts it.
constexpr const char* kFirstLocation = "intro_main";
// The game variable the first location reads to send a new game to the
// opening cut-scene (tools/makedemo/story/Story.h): the developers' start
// counts the opening as seen and plays the location itself.
constexpr const char* kOpeningSeenVar = "story_opening_seen";
constexpr const char* kGameResourceList = "data\\resources.xml";
// Read from the game folder, like the rest of the game's data.
constexpr const char* kTextTable = "data\\data.txt";
// The scene whose cursor objects the whole game reads at its loading screen.
constexpr const char* kCursorScene = "loading";

}  // namespace

PlayLocationStart ChoosePlayLocationStart(bool saveExists, const ProgressRecord* saved, const std::string& location,
                                          bool demo) {
  PlayLocationStart start;
  start.resume = !demo && saved != nullptr && (location.empty() || saved->locationName == location);
  start.keepSaveAsIs = saveExists && !start.resume;
  return start;
}

PlayLocationApp::PlayLocationApp() = default;

PlayLocationApp::~PlayLocationApp() {
  if (mGame) {
    if (mWidgetManager) mWidgetManager->RemoveChild(mGame.get());
    mGame.reset();
  }
  if (GetInstalledScreenDialogServices() == &mDialogServices) InstallScreenDialogServices(nullptr);
  SetFrontEndServices(nullptr);
  if (mSceneState) RemoveSceneServices();
  // They point at the cache's pictures, which go next.
  if (mParticlePresets) ReleaseGameParticlePresets();
  mCursorScene.reset();
  gFontGeneral = nullptr;
  gFontText = nullptr;
  if (mCache) {
    mCache->FreeAll();
    if (gResourceCache == mCache.get()) gResourceCache = nullptr;
  }
  mSceneState.reset();
}

void PlayLocationApp::HandleCommandLineParam(const std::string& key, const std::string& value) {
  if (key != kSwitch) {
    TitleScreenApp::HandleCommandLineParam(key, value);
    return;
  }
  mPlayLocationAsked = true;
  mPlayLocation = value;
}

void PlayLocationApp::StartPlayLocation() {
  if (!mPlayLocationAsked || mShutdown.load() || !mWidgetManager) return;
  // The framework's group "Game" holds the sounds the game screen plays.
  if (!mResourceManager->LoadResources("Game")) ShowResourceError(false);
  mTexts.Load(kTextTable);
  SetFrontEndServices(&mTextServices);
  mSceneState = std::make_unique<SceneStateManager>();
  InstallSceneServices();
  mCache = std::make_unique<ResourceCache>();
  mCache->Init();
  gResourceCache = mCache.get();
  mCache->LoadGroup(kGameResourceList, "", true);
  mSceneState->LoadSideImages();
  // The game's own presets, as its start registers them: the game screen's
  // effects and the mini-games' win sparks look them up by name.
  if (gParticlePresets.empty()) {
    PresetImageLoader images;
    RegisterGameParticlePresets(images);
    mParticlePresets = true;
  }
  RegisterSceneObjectClasses();
  RegisterInventoryObjectClass();
  RegisterMiniGames();
  SeedMiniGameRandom(mRandomSeed);
  // The game's drawn pointer, as the whole game shows it from its loading
  // screen on: that scene declares the cursor objects, the framework's
  // loading group the tooltip font.
  BindLoadingFonts(*mResourceManager);
  mCursorScene = std::make_unique<AnimationContainer>();
  if (mCursorScene->Load(kCursorScene, nullptr)) {
    mCursorScene->FitToScreen();
    mCursorScene->Reload();
  }
  ShowGameCursor(*this, gGameSettings.customCursor);
  // The game generator starts where the demo says, as in the whole game.
  if (mPlayingDemo) gGameRandomSeed = mDemoGameSeed;
  else if (mRecordingDemo) mDemoGameSeed = gGameRandomSeed;

  // The anonymous player's save: resumed when it is where the switch asks to
  // go, otherwise left as it is.
  ProgressRecord saved;
  const ProgressLoadResult load = ReadProgressFile(ProgressFilePath(std::string()), &saved);
  mTextServices.mStart = ChoosePlayLocationStart(load != ProgressLoadResult::kMissing,
                                                 load == ProgressLoadResult::kLoaded ? &saved : nullptr,
                                                 mPlayLocation, mPlayingDemo || mRecordingDemo);
  if (mTextServices.mStart.resume) {
    std::fputs(("-playlocation: resuming the saved game at " + saved.locationName + "\n").c_str(), stderr);
  } else if (mTextServices.mStart.keepSaveAsIs) {
    std::fputs("-playlocation: a saved game exists; this run starts a new one and does not save over it\n", stderr);
  }

  InstallScreenDialogServices(&mDialogServices);
  mGame = std::make_unique<cGame>("interface", "Root");
  mGame->mKeepProgressFile = mTextServices.mStart.keepSaveAsIs;
  mGame->Resize(0, 0, mWidth, mHeight);
  mWidgetManager->AddChild(mGame.get());
  // The first location's script reads it at its first update, after this.
  if (!mTextServices.mStart.resume && gSceneStateManager != nullptr) gSceneStateManager->SetIntVar(kOpeningSeenVar, 1);
  // A new game starts on the first location by itself.
  const std::string location = mPlayLocation.empty() ? kFirstLocation : mPlayLocation;
  if (!mTextServices.mStart.resume && location != kFirstLocation) {
    mGame->ChangeLocation(location, location, false, 0.0f, 0.0f);
    // The glade left at once keeps the opening's panel-free mode, which takes
    // no clicks, in a location that sets no mode of its own (every gallery
    // room): the story walks in from the inventory mode.
    mGame->ChangeInterface("INT_QUEST", "", "", "", "", false);
  }
}

void PlayLocationServices::StartScreenFade(int32_t /*screen*/, int32_t /*parameter*/) {
  if (gApp != nullptr) gApp->mShutdownRequested = true;
}

void PlayLocationDialogs::OpenDialog(cGame& game, GameDialog dialog) {
  if (dialog != GameDialog::kPauseMenu) return;
  // What the pause menu's exit does: save, silence, fade to the main menu.
  FrontEndServices& frontEnd = GetFrontEndServices();
  game.SaveGame(frontEnd.GetPlayerName());
  game.StopAllSounds();
  frontEnd.StartScreenFade(kScreenMainMenu, 0);
}

}  // namespace Orvo
