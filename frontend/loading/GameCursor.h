#pragma once

// The game's own pointer, as the game shows it once its pictures are loaded:
// the cursor objects the loading screen's scene declares, drawn by the scene
// overlay at the pointer with the system pointer hidden, and the tooltip
// font beside it. With the drawn cursor turned off, the system pointer.

namespace Orvo {

class OrvoAppBase;

// Needs the cursor objects read (a scene with "_bCursor" objects loaded
// through the scene loader) and the loading fonts bound.
void ShowGameCursor(OrvoAppBase& app, bool customCursors);

}  // namespace Orvo
