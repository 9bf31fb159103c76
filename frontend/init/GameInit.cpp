// The game's start-up sequence.

#include "frontend/init/GameInit.h"

#include <cstdio>
#include <string>

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "core/pak/PakWholeFile.h"
#include "frontend/init/GameParticlePresets.h"
#include "frontend/loading/LoadingProcedure.h"
#include "frontend/loading/ResourceBinding.h"
#include "frontend/screens/AppScreens.h"
#include "frontend/screens/SplashMenu.h"
#include "gameplay/inventory/SceneInventory.h"
#include "scene/model/SceneRandom.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/LanguageFolder.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo {

namespace {

constexpr const char* kFrameworkManifest = "data\\data.xml";
constexpr const char* kLoadingGroup = "Loading";

GameInitResult FailStartUp(OrvoAppBase& app) {
  // The resource manager's text names what was missing; the exit is fatal.
  app.ShowResourceError(true);
  return GameInitResult::kLoadingFailed;
}

}  // namespace

bool HasSplashPicture() {
  for (int n = cSplashMenu::kHighestSplash; n >= 0; --n) {
    char name[32];
    std::snprintf(name, sizeof name, "splash%d.jpg", n);
    if (FileExists((gLanguageFolder + name).c_str())) return true;
  }
  return false;
}

GameInitResult InitGameFrontEnd(OrvoAppBase& app, AppScreens& screens, const GameInitSteps& steps) {
  app.StartUp(steps.fullScreen);
  if (app.mShutdown.load()) return GameInitResult::kShutDown;
  // The game generator starts where the demo says: a played-back demo at
  // the recorded run's start, a recording keeps this run's start for its
  // file. Nothing has drawn from it yet.
  if (app.mPlayingDemo) gGameRandomSeed = app.mDemoGameSeed;
  else if (app.mRecordingDemo) app.mDemoGameSeed = gGameRandomSeed;
  // Scene files name their objects' classes; the factory learns them first.
  RegisterSceneObjectClasses();
  RegisterInventoryObjectClass();
  if (gResourceCache != nullptr) gResourceCache->LoadGroup(kGameResourceList, "", true);
  if (gSceneStateManager != nullptr) gSceneStateManager->LoadSideImages();
  app.SwitchScreenMode(!steps.fullScreen, true, false);
  if (steps.loadHighScores) steps.loadHighScores();

  ScreenSwitcher& switcher = screens.GetSwitcher();
  CFade* fade = switcher.CreateFade();
  app.LoadResourceManifest(kFrameworkManifest);
  if (app.mShutdown.load()) return GameInitResult::kLoadingFailed;
  if (!app.mResourceManager->LoadResources(kLoadingGroup)) return FailStartUp(app);
  if (!BindLoadingFonts(*app.mResourceManager)) return FailStartUp(app);

  PresetImageLoader cacheImages;
  RegisterGameParticlePresets(steps.presetImages != nullptr ? *steps.presetImages : cacheImages);

  // The first screen fades in from black.
  fade->mState = kFadeIn;
  fade->mTarget = HasSplashPicture() ? kScreenSplash : kScreenLoading;
  switcher.SwitchScreen(fade->mTarget, 0);
  return GameInitResult::kStarted;
}

void ReleaseGameFrontEnd() {
  ReleaseGameParticlePresets();
  gFontGeneral = nullptr;
  gFontText = nullptr;
  UnbindGameSounds();
  // A later application draws as a fresh process does.
  gGameRandomSeed = kInitialRandomSeed;
  gEffectRandomSeed = kInitialRandomSeed;
}

}  // namespace Orvo
