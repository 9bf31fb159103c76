// The loading screen's bar, its readiness and the way on to the main menu.

#include "frontend/screens/LoadingMenu.h"

#include <typeinfo>

#include "app/AppBase.h"
#include "frontend/screens/ScreenIndex.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneProgress.h"

namespace Orvo {

// Polls the loading's state on every update, moves the bar, and at the end swaps the text for the
// button and sets mReady. Key, mouse and button events all end in Continue, which ignores them
// until then. Without an application object the default status reports 0 and not completed, so the
// screen keeps waiting.
double LoadingStatus::GetProgress() { return gApp != nullptr ? gApp->GetLoadingProgress() : 0.0; }

bool LoadingStatus::IsCompleted() { return gApp != nullptr && gApp->mLoadingCompleted.load(); }

CLoadingMenuGame::CLoadingMenuGame(const std::string& sceneName, const std::string& rootId, LoadingStatus* status)
    : cMenu(sceneName, rootId), mStatus(status != nullptr ? status : &mDefaultStatus) {}

CLoadingMenuGame::~CLoadingMenuGame() = default;

void CLoadingMenuGame::Update() {
  cMenu::Update();
  const double progress = mStatus->GetProgress();
  if (auto* bar = dynamic_cast<SceneProgress*>(mRoot->FindObject("bar"))) bar->SetValue(static_cast<float>(progress));
  // A progress of 1.0 with the completion flag still false changes nothing yet; the next update
  // asks again.
  if (mReady || progress != 1.0 || !mStatus->IsCompleted()) return;
  if (SceneObject* text = mRoot->FindObject("loading_text")) text->SetVisible(false);
  if (SceneObject* button = mRoot->FindObject("btn")) button->SetVisible(true);
  mReady = true;
}

bool CLoadingMenuGame::DrawsSceneOnly() const { return typeid(*this) == typeid(CLoadingMenuGame); }

void CLoadingMenuGame::KeyUp(int32_t key) {
  cMenu::KeyUp(key);
  Continue();
}

void CLoadingMenuGame::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  cMenu::MouseUp(x, y, clickCount);
  Continue();
}

void CLoadingMenuGame::OnButtonClick(const std::string& /*name*/) { Continue(); }

void CLoadingMenuGame::Continue() {
  // If one click arrives through both MouseUp and OnButtonClick, mContinued lets just the first
  // start the fade.
  if (!mReady || mContinued) return;
  GetFrontEndServices().StartScreenFade(kScreenMainMenu, 0);
  mContinued = true;
}

}  // namespace Orvo
