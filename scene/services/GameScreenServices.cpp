// The one slot through which the scene engine reaches the game screen.

#include "scene/services/GameScreenServices.h"

namespace Orvo {
namespace {

GameScreenServices* gGameScreen = nullptr;

}  // namespace

void SetGameScreen(GameScreenServices* screen) { gGameScreen = screen; }

GameScreenServices* GetGameScreen() { return gGameScreen; }

}  // namespace Orvo
