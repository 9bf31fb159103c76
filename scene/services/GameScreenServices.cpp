// The one slot through which the scene engine reaches the game screen, and
// the three roles handed out from it.

#include "scene/services/GameScreenServices.h"

namespace Orvo {
namespace {

GameScreenServices* gGameScreen = nullptr;

}  // namespace

void SetGameScreen(GameScreenServices* screen) { gGameScreen = screen; }

GameScreenServices* GetGameScreen() { return gGameScreen; }

ScriptServices* GetScriptServices() { return gGameScreen; }

PointerServices* GetPointerServices() { return gGameScreen; }

MiniGameServices* GetMiniGameServices() { return gGameScreen; }

}  // namespace Orvo
