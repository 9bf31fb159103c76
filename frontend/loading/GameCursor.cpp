// The game's own pointer: the one switch that every start into the game
// goes through, so the drawn cursor, the scene flag the overlay reads and
// the hidden system pointer never disagree.

#include "frontend/loading/GameCursor.h"

#include "app/AppBase.h"
#include "frontend/loading/ResourceBinding.h"
#include "render/display/DDInterface.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorHidden = 12;

}  // namespace

void ShowGameCursor(OrvoAppBase& app, bool customCursors) {
  // The overlay draws the cursor object only under this flag, and the
  // scene's cursor changes pick the system pointer by it.
  gUseCustomCursors = customCursors;
  app.SetCursorKind(customCursors ? kCursorHidden : kCursorArrow);
  app.SetCustomCursors(customCursors);
  if (gSceneStateManager != nullptr) {
    gSceneStateManager->SetCursor("cursor_regular", false);
    gSceneStateManager->SetTooltipFont(gFontGeneral);
  }
  if (app.mDisplay) app.mDisplay->SetCursorImage(nullptr);
}

}  // namespace Orvo
