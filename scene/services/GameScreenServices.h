#pragma once

// The whole of what the scene engine asks of the in-game screen, which lives
// in a library above this one (gameplay/): the three roles below, each in its
// own header so that a caller includes only the one it uses. The game screen
// implements all three and installs itself while it exists; the play modes'
// host (gameplay/modes/PlayModeHost.h) reuses the same three, which is why
// they are virtual bases.

#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {

class GameScreenServices : public virtual ScriptServices,
                           public virtual PointerServices,
                           public virtual MiniGameServices {};

// Not owned; null while there is no game screen.
void SetGameScreen(GameScreenServices* screen);
// The installed screen as a whole, for its owner and tests; scene objects
// ask for the one role they use (GetScriptServices, GetPointerServices,
// GetMiniGameServices).
GameScreenServices* GetGameScreen();

}  // namespace Orvo
