// The credits object: the empty play mode, and the click that ends the game.

#include "minigames/credits/CreditsMiniGame.h"

#include "scene/services/FrontEndServices.h"
#include "scene/services/GameScreenServices.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

CreditsMiniGame::CreditsMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("CreditsMiniGame");
}

CreditsMiniGame::~CreditsMiniGame() = default;

void CreditsMiniGame::OnInit() {
  SceneBaseGame::OnInit();
  mArmed = true;
}

void CreditsMiniGame::LoadState() {
  SceneBaseGame::LoadState();
  if (GameScreenServices* screen = GetGameScreen()) screen->ChangeInterface("INT_EMPTY", "", "", "", "", false);
}

bool CreditsMiniGame::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  if (IsEffectivelyVisible() && mArmed) {
    mArmed = false;
    FrontEndServices& frontEnd = GetFrontEndServices();
    if (frontEnd.HasPlayer()) frontEnd.SetGameCompleted();
    if (GameScreenServices* screen = GetGameScreen()) screen->RequestSaveAndQuit();
  }
  return SceneBaseGame::MouseDown(x, y, clickCount);
}

}  // namespace Orvo
