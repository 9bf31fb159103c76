// The credits object: the empty play mode, and the click that ends the game.

#include "minigames/credits/CreditsMiniGame.h"

#include "scene/services/FrontEndServices.h"
#include "scene/services/ScriptServices.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

CreditsMiniGame::CreditsMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("CreditsMiniGame");
}

CreditsMiniGame::~CreditsMiniGame() = default;

void CreditsMiniGame::InitGame() {
  mArmed = true;
}

void CreditsMiniGame::LoadState() {
  SceneBaseGame::LoadState();
  if (ScriptServices* screen = GetScriptServices()) screen->ChangeInterface("INT_EMPTY", "", "", "", "", false);
}

bool CreditsMiniGame::PressGame(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (IsEffectivelyVisible() && mArmed) {
    mArmed = false;
    FrontEndServices& frontEnd = GetFrontEndServices();
    if (frontEnd.HasPlayer()) frontEnd.SetGameCompleted();
    if (ScriptServices* screen = GetScriptServices()) screen->RequestSaveAndQuit();
  }
  return false;
}

}  // namespace Orvo
