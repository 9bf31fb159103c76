// What the clickable objects, flying items and mini-games of the scenes read
// and write of the game screen: the carried item's name and sprite quad, the
// context cursor of a pointer move, the debug mode and the skip controls.
// The one-line ones stay beside their fields in Game.h.

#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

std::string cGame::GetCarriedItemName() const { return mCarried.carrying ? mCarried.name : std::string(); }

bool cGame::GetLastPointer(ScenePoint* point) const {
  *point = ScenePoint(mPointerX, mPointerY);
  return true;
}

bool cGame::GetCarriedItemWorldQuad(SceneQuad* quad) const {
  if (!mCarried.carrying || mCarried.sprite == nullptr) return false;
  *quad = mCarried.sprite->GetWorldQuad();
  return true;
}

void cGame::SetContextCursor(const std::string& cursor, SceneObject* object) {
  mHoveredCursor = cursor;
  mHoveredObject = object;
}

bool cGame::IsDebugMode() const { return gDebugMode; }

void cGame::SetSkipBar(float value) { SetProgressValue(mSkipChargeBar, value); }

void cGame::SetSkipButton(int32_t state, bool transition, int32_t alpha) {
  SetButtonStateAndAlpha(mSkipButton, state, transition, alpha);
}

}  // namespace Orvo
