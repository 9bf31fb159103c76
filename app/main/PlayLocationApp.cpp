// The developer start into the game screen: the game's resource cache with
// its preloaded entries, the scene object classes, then the game screen as
// the top widget, moved to the asked location.

#include "app/main/PlayLocationApp.h"

#include "app/resources/ResourceManager.h"
#include "app/widgets/WidgetManager.h"
#include "gameplay/hints/InstalledHooks.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/screen/Game.h"
#include "minigames/RegisterMiniGames.h"
#include "scene/resources/ResourceCache.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo {

namespace {

// Where a new game starts, as the game screen itself starts it.
constexpr const char* kFirstLocation = "intro_main";
constexpr const char* kGameResourceList = "data\\resources.xml";
// Read from the game folder, like the rest of the game's data.
constexpr const char* kTextTable = "data\\data.txt";

}  // namespace

PlayLocationApp::PlayLocationApp() = default;

PlayLocationApp::~PlayLocationApp() {
  if (mGame) {
    if (mWidgetManager) mWidgetManager->RemoveChild(mGame.get());
    mGame.reset();
  }
  if (GetInstalledGameScreenHooks() == &mHintHooks) InstallGameScreenHooks(nullptr);
  SetFrontEndServices(nullptr);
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
  mPlayLocation = value.empty() ? kFirstLocation : value;
}

void PlayLocationApp::StartPlayLocation() {
  if (!mPlayLocationAsked || mShutdown.load() || !mWidgetManager) return;
  // The framework's group "Game" holds the sounds the game screen plays.
  if (!mResourceManager->LoadResources("Game")) ShowResourceError(false);
  mTexts.Load(kTextTable);
  SetFrontEndServices(&mTextServices);
  mSceneState = std::make_unique<SceneStateManager>();
  mCache = std::make_unique<ResourceCache>();
  mCache->Init();
  gResourceCache = mCache.get();
  mCache->LoadGroup(kGameResourceList, "", true);
  RegisterSceneObjectClasses();
  RegisterInventoryObjectClass();
  RegisterMiniGames();
  SeedMiniGameRandom(mRandomSeed);

  InstallGameScreenHooks(&mHintHooks);
  mGame = std::make_unique<cGame>("interface", "Root");
  mGame->Resize(0, 0, mWidth, mHeight);
  mWidgetManager->AddChild(mGame.get());
  // The screen starts a new game on the first location itself.
  if (mPlayLocation != kFirstLocation) mGame->ChangeLocation(mPlayLocation, mPlayLocation, false, 0.0f, 0.0f);
}

}  // namespace Orvo
