// The application object's side of the loading.

#include "frontend/loading/AppLoading.h"

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "frontend/loading/ResourceBinding.h"
#include "render/display/DDInterface.h"
#include "scene/resources/ResourceCache.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorHidden = 12;

}  // namespace

AppLoading::AppLoading(OrvoAppBase& app) : mApp(app) {}

void AppLoading::Run() {
  mOutcome = RunLoadingProcedure(*this);
  if (mOutcome.failed) mFailed = true;
}

void AppLoading::Complete(bool customCursors) {
  if (mFailed.load()) {
    mApp.ShowError(mOutcome.error);
    return;
  }
  if (mOutcome.quit) return;
  mApp.SetCursorKind(customCursors ? kCursorHidden : kCursorArrow);
  mApp.SetCustomCursors(customCursors);
  if (gSceneStateManager != nullptr) {
    gSceneStateManager->SetCursor("cursor_regular", false);
    gSceneStateManager->SetTooltipFont(gFontGeneral);
  }
  if (mApp.mDisplay) mApp.mDisplay->SetCursorImage(nullptr);
}

ResourceManager& AppLoading::GetFrameworkResources() { return *mApp.mResourceManager; }

ResourceCache* AppLoading::GetGameResources() { return gResourceCache; }

MusicInterface* AppLoading::GetMusic() { return mApp.GetMusicInterface(); }

void AppLoading::SetLoadingTotal(int32_t total) { mApp.mLoadingTaskCount = total; }

void AppLoading::SetLoadingDone(int32_t done) { mApp.mLoadingTasksDone = done; }

void AppLoading::AddLoadingDone() { ++mApp.mLoadingTasksDone; }

bool AppLoading::IsQuitting() { return mApp.mShutdown.load(); }

}  // namespace Orvo
