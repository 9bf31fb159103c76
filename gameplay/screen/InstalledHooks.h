#pragma once

// The hooks every game screen takes when it is built. Whoever creates game
// screens (the front end, the developer start) installs its hooks first, so
// that every screen opens its dialogs; installing reads the debug keyword.

namespace Orvo {

class GameScreenHooks;

// Installs the hooks of the game screens built from now on (not owned; null
// for none); installing hooks also reads the debug keyword from the
// settings. Call before building a screen; the hooks must outlive it.
void InstallGameScreenHooks(GameScreenHooks* hooks);
// The installed hooks, or null.
GameScreenHooks* GetInstalledGameScreenHooks();

}  // namespace Orvo
