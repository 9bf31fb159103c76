// A main-menu entry's binding, highlight and press.

#include "frontend/menu/MainMenuItem.h"

#include <algorithm>

#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"

namespace Orvo {

// Fades one entry's highlight by a counter that each update raises or lowers, and starts or stops
// the idle animation when the hover flag changes the state. Bind must come first, since it finds
// the scene objects the other methods use. The owner sets mHovered and calls Press and Release,
// which only shift the picture.
void MainMenuItem::Bind(const std::string& name, SceneObject* root) {
  mName = name;
  mItem = root->FindObject(name);
  mSelect = mItem != nullptr ? mItem->FindObject(name + "_select") : nullptr;
  mAnim = mItem != nullptr ? mItem->FindObject(name + "_anim") : nullptr;
  mState = kIdle;
  mHovered = false;
  if (mAnim != nullptr) {
    mAnim->SetAnimationProgressTree(static_cast<float>(RandomNext15(gEffectRandomSeed)) / 32768.0f);
  }
  if (mSelect != nullptr) mSelect->SetAlpha(0);
  mCounter = 0;
}

void MainMenuItem::Update() {
  // The counter follows the old state for one update: the first hovered update only switches the
  // state, and the next raises the counter from 0 to 10.
  if (mState == kHighlighted) {
    mCounter = std::min(mCounter + kCounterStep, kCounterFull);
    SetHighlightAlpha();
    if (!mHovered) {
      mState = kIdle;
      if (mAnim != nullptr) mAnim->StopAnimationTree(true);
    }
    return;
  }
  mCounter = std::max(mCounter - kCounterStep, 0);
  SetHighlightAlpha();
  if (mHovered) {
    mState = kHighlighted;
    if (mAnim != nullptr) mAnim->PlayAnimationTree(true);
  }
}

void MainMenuItem::SetHighlightAlpha() {
  // Multiplying first keeps the integer division useful: 500 * 255 / 1000 gives 127.
  if (mSelect != nullptr) mSelect->SetAlpha(mCounter * 255 / kCounterFull);
}

void MainMenuItem::Press() { PlaceHighlight(2.0f, 2.0f); }

void MainMenuItem::Release() { PlaceHighlight(0.0f, 0.0f); }

// The base position takes what the animation adds, so the combined
// position is the point.
void MainMenuItem::PlaceHighlight(float x, float y) {
  if (mSelect == nullptr) return;
  // With x = 2 and an animation offset of 5 the base becomes -3. The target is absolute, so
  // pressing twice does not shift the picture further.
  mSelect->mBaseTransform.mPosition = ScenePoint(x - mSelect->mAnimatedTransform.mPosition.mX,
                                                 y - mSelect->mAnimatedTransform.mPosition.mY);
  mSelect->UpdateTransformTree();
}

}  // namespace Orvo
