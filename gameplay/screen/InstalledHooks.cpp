// The one slot of installed game-screen hooks, and the settings read with
// them.

#include "gameplay/screen/InstalledHooks.h"

#include "gameplay/screen/GameKeyboard.h"

namespace Orvo {
namespace {

GameScreenHooks* gInstalledHooks = nullptr;

}  // namespace

void InstallGameScreenHooks(GameScreenHooks* hooks) {
  gInstalledHooks = hooks;
  if (hooks != nullptr) SetDebugKeyword(ReadDebugKeywordSetting());
}

GameScreenHooks* GetInstalledGameScreenHooks() { return gInstalledHooks; }

}  // namespace Orvo
