// The check box: attributes, state cells, toggling on release, drawing.

#include "sceneobjects/controls/SceneCheckBox.h"

#include <typeinfo>

#include "render/graphics/Graphics.h"
#include "scene/model/InterListener.h"
#include "sceneobjects/controls/ControlCells.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Toggles between unchecked and checked on a mouse release, and fades the old picture out over the
// new one. MouseUp records the old cell, switches the state and only then calls FireToggle, which
// reads the new state for the listener. SetState changes the same fields without reporting, for
// callers that set the box from a stored value. OnInit must have filled the cell table from the
// image before the two states can look different.
SceneCheckBox::SceneCheckBox(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  // Set-up is held back from the base and runs here, when the box's own members exist.
  if (init) InitObject();
}

SceneCheckBox::~SceneCheckBox() = default;

bool SceneCheckBox::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "bActive" && (value == "0" || value == "false")) mActive = false;
  return SceneSprite::SetAttribute(name, value);
}

void SceneCheckBox::OnInit() {
  if (mImage == nullptr) return;
  // Unchecked is index 1 and checked index 2. Two columns give them cells 1 and 2, three columns
  // give cells 2 and 3; with another count both keep the cell they have, 1 by default.
  if (mImage->GetCelColumns() == 2) {
    mStateCells[0] = 1;
    mStateCells[1] = 1;
    mStateCells[2] = 2;
  } else if (mImage->GetCelColumns() == 3) {
    mStateCells[0] = 1;
    mStateCells[1] = 2;
    mStateCells[2] = 3;
  }
}

// States outside 0 to 2 give cell 0, for which nothing is drawn.
int32_t SceneCheckBox::CellOfState(int32_t state) const { return state >= 0 && state < 3 ? mStateCells[state] : 0; }

void SceneCheckBox::SetState(int32_t state, bool animate) {
  if (animate) {
    // Read before mState changes, or the fade would start from the new picture.
    mPreviousCell = CellOfState(mState);
    mFadeAlpha = kCrossFadeStart;
  }
  mState = state;
}

void SceneCheckBox::FireToggle() {
  if (mInterListener == nullptr) return;
  mInterListener->OnCheckBoxChange(mId, mState == kChecked);
  mInterListener->OnControlUsed(this);
}

void SceneCheckBox::Update(float dt) {
  SceneSprite::Update(dt);
  mFadeAlpha = StepCrossFade(mFadeAlpha);
}

bool SceneCheckBox::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneCheckBox); }

int32_t SceneCheckBox::UpdatesUntilChange() const {
  // A derived class may change its picture for other reasons, so no forecast is given for it.
  if (typeid(*this) != typeid(SceneCheckBox)) return kChangeUnknown;
  return mFadeAlpha != 0 ? kChangeNext : BaseUpdatesUntilChange();
}

void SceneCheckBox::Draw(Graphics& g) {
  if (!mEffectiveVisible) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  DrawStateCells(g, *this, CellOfState(mState), mPreviousCell, mFadeAlpha);
}

bool SceneCheckBox::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  // The toggle itself happens on release.
  return mActive && mHoverChild != nullptr && mHoverChild->MouseDown(x, y, clickCount);
}

bool SceneCheckBox::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  // The point stays in scene coordinates and is compared with the world quad. No earlier press is
  // recorded, so the release alone decides.
  if (!mActive || !GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)})) return false;
  if (mState == kUnchecked) {
    mPreviousCell = CellOfState(kUnchecked);
    mState = kChecked;
  } else if (mState == kChecked) {
    mPreviousCell = CellOfState(kChecked);
    mState = kUnchecked;
  }
  mFadeAlpha = kCrossFadeStart;
  FireToggle();
  return true;
}

SceneObject* SceneCheckBox::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneSprite::Clone(newId, newParent);
  if (auto* box = dynamic_cast<SceneCheckBox*>(copy)) {
    // The cells are copied along with the state, so the copy shows the same picture. A fade in
    // progress is not carried over here.
    for (int i = 0; i < 3; ++i) box->mStateCells[i] = mStateCells[i];
    box->mState = mState;
    box->mActive = mActive;
  }
  return copy;
}

}  // namespace Orvo
