// Construction, destruction, the screen-mode slot and the focus slots of the
// game's application object (see GameApp.h).

#include "frontend/app/GameApp.h"

#include "app/settings/DataFolderSweep.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/ProductInfo.h"
#include "core/util/StringUtils.h"
#include "frontend/app/FrontEndLog.h"
#include "frontend/init/GameInit.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/text/IniReader.h"
#include "frontend/text/LanguageChoice.h"
#include "gameplay/progress/ProgressFileName.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/files/WorkingFolder.h"
#include "platform/system/Locale.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/engineservices/SceneEngineServices.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/LanguageFolder.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

GameApp* gGameApp = nullptr;
bool gScreenModeChanged = false;

namespace {

// The game's saves in the data folder: the players file and the players'
// saved games.
bool IsGameDataFile(const std::string& relativePath) {
  return relativePath == ProfileStore::kFileName || IsProgressFileName(relativePath);
}

bool FolderHolds(const std::string& folder, const std::string& gamePath) {
  return platform::KindOfFile(platform::ToNativePath(folder + gamePath)) == platform::FileKind::kRegular;
}

}  // namespace

std::string GameApp::ChooseGameFolder(const std::string& startFolder, const std::string& executableFolder) {
  if (!startFolder.empty() && (FolderHolds(startFolder, kArchiveName) || FolderHolds(startFolder, "data\\data.xml"))) {
    return startFolder;
  }
  return executableFolder;
}

GameApp::GameApp() {
  platform::UseUserLocaleWithDecimalPoint();

  mCompanyName = kCompanyName;
  mProductName = kProductName;
  mProductVersion = kProductVersion;
  mWindowTitle = StringToWide(mProductName) + L" - " + StringToWide(mProductVersion);
  mRegistryKey = mProductName;
  SetupAppDataFolder();
  SetGameDataFileTest(&IsGameDataFile);
  mAutoEnable3D = true;

  // Relative to the folder the program was started in: the move to the game
  // folder comes after.
  SetLanguageFolder(ChooseLanguageFolder());

  mResourceCache = std::make_unique<ResourceCache>();
  mResourceCache->Init();
  gResourceCache = mResourceCache.get();
  mSceneStateManager = std::make_unique<SceneStateManager>();
  mDebugConsole = std::make_unique<DebugConsole>();
  gDebugConsole = mDebugConsole.get();
  // The frame drawing's overlay (the drawn cursor, its tooltip, the side
  // bands, the debug console) and the refit after a screen-mode switch.
  InstallSceneServices();

  mChangeDirTarget = ChooseGameFolder(platform::CurrentWorkingFolder(), platform::ExecutableFolder());
  if (!ChangeDirHook(mChangeDirTarget) && !platform::ChangeWorkingFolder(mChangeDirTarget)) {
    LogFrontEndProblem("Cannot enter the game folder " + mChangeDirTarget);
  }

  // Without the archive every file is read from the folders.
  AddGameArchive(kArchiveName);

  mTexts.Load(kTextTablePath);
  mWindowTitle = mTexts.GetText("product_name") + L" - " + mTexts.GetText("product_version");
  SetFrontEndServices(&mFrontEnd);
  SetDialogHost(&mDialogHost);
  // Before the command line: the debug keyword read with them is no part
  // of a recorded demo.
  InstallScreenDialogServices(&mScreenDialogs);

  ApplyLoadedProfile();
  gScreenModeChanged = false;

  mViewMatrix.SetIdentity();
  mWorldMatrix = mViewMatrix;
  mProjectionMatrix = mViewMatrix;
  mProjectionMatrix.SetOrthographic(static_cast<float>(mWidth), static_cast<float>(mHeight), 0.0f, 1.0f);

  // The particles' sway reads it; the triangle fillers were made by the
  // framework's constructor.
  FillParticleSineTable();
}

void GameApp::ApplyLoadedProfile() {
  if (gProfileStore.Load(ProfileStore::kFileName)) {
    // Every setting of the player, so that what the screens read (tips,
    // difficulty) is the player's from the start, and the three volumes
    // heard; the window opens in the player's mode later.
    const PlayerProfile& profile = *gCurrentProfile;
    gGameSettings.fullScreen = profile.fullScreen != 0;
    gGameSettings.customCursor = profile.customCursor != 0;
    gGameSettings.tips = profile.tips != 0;
    gGameSettings.musicVolume = profile.musicVolume;
    gGameSettings.sfxVolume = profile.sfxVolume;
    gGameSettings.ambientVolume = profile.ambientVolume;
    gGameSettings.difficulty = profile.difficulty;
  }
  gUseCustomCursors = gGameSettings.customCursor;
  SetMusicVolume(gGameSettings.musicVolume);
  SetSfxVolume(gGameSettings.sfxVolume);
  SetAmbientVolume(gGameSettings.ambientVolume);
}

GameApp::~GameApp() {
  // Nothing below may go while the loading thread still works on it.
  WaitForLoadingThread();
  if (gGame != nullptr) gGame->SaveGame(mFrontEnd.GetPlayerName());

  KillAllDialogs();
  mDialogMap.clear();
  mDialogList.clear();
  // The screens and the overlay are the switch's own; the rest of the tree
  // goes with the widget manager's children.
  mScreenSwitch.reset();
  if (mWidgetManager) mWidgetManager->RemoveAllChildren(true, true);
  if (GetDialogHost() == &mDialogHost) SetDialogHost(nullptr);
  if (GetInstalledScreenDialogServices() == &mScreenDialogs) InstallScreenDialogServices(nullptr);

  // The mode of a window that never opened (a second start that handed over
  // to the first) is nobody's choice.
  const bool fullScreen = !mWindowed;
  if (mStartUpDone && fullScreen != gGameSettings.fullScreen && gProfileStore.GetCount() > 0) {
    gGameSettings.fullScreen = fullScreen;
    if (gCurrentProfile != nullptr) gCurrentProfile->fullScreen = fullScreen ? 1 : 0;
  }
  gProfileStore.SaveAndClear();
  IniReader::ReleaseCache();

  SetFrontEndServices(nullptr);
  RemoveSceneServices();
  // The presets hold the cache's images, the fonts the framework's.
  ReleaseGameFrontEnd();
  if (gDebugConsole == mDebugConsole.get()) gDebugConsole = nullptr;
  mDebugConsole.reset();
  mSceneStateManager.reset();
  mResourceCache->FreeAll();
  if (gResourceCache == mResourceCache.get()) gResourceCache = nullptr;
  mResourceCache.reset();
  if (gGameApp == this) gGameApp = nullptr;
}

void GameApp::UpdateFrames() { OrvoAppBase::UpdateFrames(); }

void GameApp::SwitchScreenMode(bool windowed, bool use3D, bool force) {
  OrvoAppBase::SwitchScreenMode(windowed, use3D, force);
  const bool fullScreen = !mWindowed;
  gGameSettings.fullScreen = fullScreen;
  if (gCurrentProfile != nullptr) gCurrentProfile->fullScreen = fullScreen ? 1 : 0;
  gScreenModeChanged = true;
}

void GameApp::GotFocus() {
  if (GetScreen(kScreenGame) != nullptr && gGame != nullptr) gGame->OpenGameMenu(true);
}

void GameApp::LostFocus() {
  if (GetScreen(kScreenGame) != nullptr && gGame != nullptr) gGame->OpenGameMenu(false);
}

}  // namespace Orvo
