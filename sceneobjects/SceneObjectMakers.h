#pragma once

// Registers the classes of this library with the scene engine's object
// factory, so that scene files and clones build them by type id, and
// installs the host's run-time creators of its ready-made objects. The game
// application calls it once at start-up, before any scene loads; calling it
// again changes nothing.

namespace Orvo {

void RegisterSceneObjectClasses();

}  // namespace Orvo
