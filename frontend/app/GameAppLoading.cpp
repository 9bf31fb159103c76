// The loading slots of the game's application object (see GameApp.h): the
// loading thread's work and the main thread's completion step, handed to
// frontend/loading.

#include "frontend/app/GameApp.h"

#include "frontend/profiles/GameSettings.h"

namespace Orvo {

void GameApp::LoadingThreadProc() { mLoading->Run(); }

void GameApp::LoadingThreadCompleted() { mLoading->Complete(gGameSettings.customCursor); }

}  // namespace Orvo
