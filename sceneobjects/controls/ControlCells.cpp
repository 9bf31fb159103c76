// Cross-faded state cells and the shared hover of the controls.

#include "sceneobjects/controls/ControlCells.h"

#include <algorithm>

#include "render/graphics/Graphics.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

// Draws control pictures with a cross-fade and keeps track of which child of a parent has the
// hover. A control sets its fade alpha to kCrossFadeStart at a state change, lowers it here once
// per update (255, 240, down to 15 and then 0) and passes it to DrawStateCells. The hover lives in
// the parent's mHoverChild, so handing it over is a single pointer change.
int32_t StepCrossFade(int32_t fadeAlpha) { return fadeAlpha > kCrossFadeStep ? fadeAlpha - kCrossFadeStep : 0; }

namespace {

void DrawCell(Graphics& g, SceneSprite& sprite, int32_t cell) {
  if (cell <= 0) return;
  const IntRect source = sprite.CellSourceRect(cell - 1, 0);
  if (source.mWidth <= 0 || source.mHeight <= 0) return;
  g.DrawImageTransformed(sprite.mImage, sprite.mQuad, sprite.mWorldMatrix, source);
}

}  // namespace

void DrawStateCells(Graphics& g, SceneSprite& sprite, int32_t cell, int32_t previousCell, int32_t fadeAlpha) {
  if (sprite.mImage == nullptr) return;
  DrawCell(g, sprite, cell);
  // At zero the fade is over, and only the current cell is drawn.
  if (fadeAlpha == 0 || previousCell == 0) return;
  const RgbaColor c = g.GetColor();
  // The minimum keeps a translucent control from flashing: at colour alpha 100 the old cell stays
  // at 100 until the fade drops below it, then follows it to 90, 75 and on.
  g.SetColor(RgbaColor(c.mRed, c.mGreen, c.mBlue, std::min<int32_t>(fadeAlpha, c.mAlpha)));
  DrawCell(g, sprite, previousCell);
  g.SetColor(c);
}

bool YieldHover(SceneObject& holder, SceneObject* other) {
  // The holder is not compared with mHoverChild, so the caller must pass the object that has the
  // hover.
  if (other == nullptr || holder.mParent == nullptr || other->mParent != holder.mParent) return false;
  holder.mParent->mHoverChild = other;
  return true;
}

bool TakeHover(SceneObject& object) {
  if (object.mParent == nullptr) return false;
  object.mParent->mHoverChild = &object;
  return true;
}

bool ContainsScenePoint(const SceneObject& object, int32_t x, int32_t y) {
  const ScenePoint local = object.WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  return object.GetLocalQuad().Contains(local);
}

}  // namespace Orvo
