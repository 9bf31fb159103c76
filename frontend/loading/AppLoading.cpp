// The application object's side of the loading.

#include "frontend/loading/AppLoading.h"

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "frontend/loading/GameCursor.h"
#include "scene/resources/ResourceCache.h"

namespace Orvo {

// Lets the loading procedure work on the application object's own counters, resources and quit
// flag. Run keeps the procedure's outcome, and Complete picks the error box, nothing or the
// pointer from it, so Complete must come after Run has ended.
AppLoading::AppLoading(OrvoAppBase& app) : mApp(app) {}

void AppLoading::Run() {
  mOutcome = RunLoadingProcedure(*this);
  // Set after mOutcome is stored, so a thread that sees the flag also finds the complete error
  // text.
  if (mOutcome.failed) mFailed = true;
}

void AppLoading::Complete(bool customCursors) {
  if (mFailed.load()) {
    mApp.ShowError(mOutcome.error);
    return;
  }
  // Quitting is no failure: neither a box nor a pointer appears.
  if (mOutcome.quit) return;
  ShowGameCursor(mApp, customCursors);
}

ResourceManager& AppLoading::GetFrameworkResources() { return *mApp.mResourceManager; }

ResourceCache* AppLoading::GetGameResources() { return gResourceCache; }

MusicInterface* AppLoading::GetMusic() { return mApp.GetMusicInterface(); }

void AppLoading::SetLoadingTotal(int32_t total) { mApp.mLoadingTaskCount = total; }

void AppLoading::SetLoadingDone(int32_t done) { mApp.mLoadingTasksDone = done; }

void AppLoading::AddLoadingDone() { ++mApp.mLoadingTasksDone; }

bool AppLoading::IsQuitting() { return mApp.mShutdown.load(); }

}  // namespace Orvo
