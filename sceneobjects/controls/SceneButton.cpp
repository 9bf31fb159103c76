// The button: attributes, state cells, hover, press and release, drawing.

#include "sceneobjects/controls/SceneButton.h"

#include <typeinfo>

#include "render/graphics/Graphics.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/controls/ControlCells.h"
#include "sceneobjects/controls/ControlText.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Runs a button as a small state machine driven by the mouse: moving over it gives hover, a press
// needs hover, and a release needs the pressed state. Changes of state record the cell being left,
// which Draw then fades out over the new one while Update lowers the fade. A completed click goes
// to the listener first and then to the scripts as an event. The parent's mHoverChild is shared
// with sibling controls, so hover is taken from the current holder and given up on leaving.
SceneButton::SceneButton(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  // The base was given false, so the set-up runs here, when the button's own members already
  // exist.
  if (init) InitObject();
}

SceneButton::~SceneButton() = default;

namespace {

bool IsOffWord(const std::string& value) { return value == "0" || value == "false"; }

}  // namespace

bool SceneButton::SetAttribute(const std::string& name, const std::string& value) {
  bool result = true;
  // A text attribute ends here even if its number fails to parse; the sprite never sees it.
  if (SetControlTextAttribute({&mFontName, &mLabel, &mAlignment, &mLineSpacing, &mLabelOffset}, name, value, &result))
    return result;
  if (name == "bActive") {
    // The attribute can only switch off: "0" and "false" clear the flag, and other values leave it
    // as it is.
    if (IsOffWord(value)) mActive = false;
    return true;
  }
  if (name == "bAnimEnabled") {
    if (IsOffWord(value)) mAnimated = false;
    return true;
  }
  return SceneSprite::SetAttribute(name, value);
}

void SceneButton::ResolveResources() {
  // A name that yields no font leaves mFont null, and the label is then not drawn.
  mFont = GetGameFontByName(mFontName.c_str());
  SceneSprite::ResolveResources();
}

void SceneButton::OnInit() {
  if (mImage == nullptr) return;
  // The tables are indexed by state: disabled, normal, hover, pressed. With two columns, hover and
  // pressed share cell 2; with three, disabled and normal share cell 1. A strip of one column, or
  // of five, shows cell 1 in each state.
  static constexpr int32_t kTwo[4] = {1, 1, 2, 2};
  static constexpr int32_t kThree[4] = {1, 1, 2, 3};
  static constexpr int32_t kFour[4] = {1, 2, 3, 4};
  static constexpr int32_t kOne[4] = {1, 1, 1, 1};
  const int32_t* cells = kOne;
  switch (mImage->GetCelColumns()) {
    case 2: cells = kTwo; break;
    case 3: cells = kThree; break;
    case 4: cells = kFour; break;
    default: break;
  }
  for (int i = 0; i < 4; ++i) mStateCells[i] = cells[i];
}

// A state outside 0 to 3 gives cell 0, which is not drawn.
int32_t SceneButton::CellOfState(int32_t state) const { return state >= 0 && state < 4 ? mStateCells[state] : 0; }

void SceneButton::StartTransition() {
  // Must run before mState changes, since it takes the cell of the state being left.
  mPreviousCell = CurrentCell();
  if (mAnimated) mFadeAlpha = kCrossFadeStart;
}

void SceneButton::SetState(int32_t state, bool skipTransition) {
  if (!skipTransition) StartTransition();
  mState = state;
}

// The qualifier is needed because the member of the same name hides the shared function.
bool SceneButton::TakeHover() { return Orvo::TakeHover(*this); }

bool SceneButton::YieldHoverTo(SceneObject* other) { return YieldHover(*this, other); }

bool SceneButton::ContainsPoint(const ScenePoint& point) const { return GetLocalQuad().Contains(WorldToLocal(point)); }

void SceneButton::FireClick() {
  if (mInterListener == nullptr) return;
  mInterListener->OnButtonClick(mId);
  mInterListener->OnControlUsed(this);
}

void SceneButton::Update(float dt) {
  SceneSprite::Update(dt);
  mFadeAlpha = StepCrossFade(mFadeAlpha);
}

// Answers only for this exact class, as a derived class may draw in its own way.
bool SceneButton::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneButton); }

int32_t SceneButton::UpdatesUntilChange() const {
  if (typeid(*this) != typeid(SceneButton)) return kChangeUnknown;
  // A running fade changes the picture at the next update; otherwise the sprite's own answer
  // holds.
  return mFadeAlpha != 0 ? kChangeNext : BaseUpdatesUntilChange();
}

void SceneButton::Draw(Graphics& g) {
  if (!mEffectiveVisible) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  DrawStateCells(g, *this, CurrentCell(), mPreviousCell, mFadeAlpha);
  g.SetColor(mEffectiveColor);
  // The label sinks by a pixel while pressed.
  const float press = mState == kPressed ? 1.0f : 0.0f;
  const ScenePoint offset(mLabelOffset.mX + press, mLabelOffset.mY + press);
  DrawControlText(g, mFont, mLabel, mWorldMatrix, mQuad, offset, mAlignment, mLineSpacing);
}

void SceneButton::MouseMove(int32_t x, int32_t y) {
  if (!mActive || !mEffectiveVisible || mState == kDisabled) return;
  if (ContainsScenePoint(*this, x, y)) {
    // The holder's hand-over is the button's, whatever the holder's class.
    bool hovered = false;
    if (mParent != nullptr && mParent->mHoverChild != nullptr) {
      hovered = YieldHover(*mParent->mHoverChild, this);
    } else {
      hovered = TakeHover();
    }
    // A pressed button stays pressed while the pointer moves over it, and one already in hover
    // does not replay the sound or restart the fade.
    if (!hovered || mState == kPressed || mState == kHover) return;
    StartTransition();
    const std::string sound = GetProperty(*this, "_SOUND_OVER");
    if (!sound.empty()) PlaySoundByName(sound);
    mState = kHover;
    return;
  }
  // Cleared only if this button still holds the hover, because a sibling may have taken it
  // already.
  if (mParent != nullptr && mParent->mHoverChild == this) mParent->mHoverChild = nullptr;
  if (mState != kNormal) StartTransition();
  // Leaving also drops a press, so a release after that finds no pressed state and makes no click.
  // Further moves outside start no new fade.
  mState = kNormal;
}

bool SceneButton::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  if (mHoverChild != nullptr && mHoverChild->MouseDown(x, y, clickCount)) return true;
  // The hover state comes from MouseMove, so a press without an earlier move over the button is
  // refused.
  if (!mActive || mState != kHover || clickCount < 0) return false;
  // A parent that is fading blocks its buttons.
  if (mParent != nullptr && mParent->mEffectiveColor.mAlpha != 255) return false;
  StartTransition();
  const std::string sound = GetProperty(*this, "_SOUND");
  if (!sound.empty()) PlaySoundByName(sound);
  mState = kPressed;
  return true;
}

bool SceneButton::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (mState != kPressed) return false;
  mPreviousCell = CellOfState(kPressed);
  if (mAnimated) mFadeAlpha = kCrossFadeStart;
  // The state is back to hover before the listener and scripts run, so they do not find the button
  // still pressed.
  mState = kHover;
  bool hit = false;
  if (mImage != nullptr) {
    const int32_t hoverCell = CellOfState(kHover);
    // The release is tested against the hover cell's part of the image; without an image the local
    // quad is used.
    hit = hoverCell > 0 && HitTestRect(x, y, CellSourceRect(hoverCell - 1, 0));
  } else {
    hit = ContainsScenePoint(*this, x, y);
  }
  if (hit) {
    FireClick();
    DispatchEvent(SceneEvent(EVENT_CLICK, mId), false);
  } else {
    DispatchEvent(SceneEvent(EVENT_NO_CLICK, std::string()), false);
  }
  // The button took the press, so it also takes the release, whether or not it counted as a click.
  return true;
}

}  // namespace Orvo
