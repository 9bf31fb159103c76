// The progress bar: value, knob area, dragging and drawing.

#include "sceneobjects/controls/SceneProgress.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/util/StringUtils.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/InterListener.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/controls/ControlCells.h"
#include "sceneobjects/drawables/KeyIntegers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Keeps a fraction from 0 to 1 and shows it twice: as the progress of the object tree's animation
// and as the place of an optional knob image. OnInit derives the area that takes the pointer from
// the quad and the knob. MouseDown starts a drag inside that area, MouseMove follows it and
// MouseUp ends it. Both mouse steps go through SetFromPoint, which tells the listener, while
// SetValue changes the value silently.
SceneProgress::SceneProgress(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  if (init) InitObject();
}

SceneProgress::~SceneProgress() = default;

bool SceneProgress::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_bMouseEnable") return ParseInt(value, &mMouseEnabled);
  // There is no return here, so the base class receives this attribute too and its result is the
  // one the caller gets.
  if (name == "_imgSlide") mKnob = GetGameImageByName(value.c_str());
  return SceneSprite::SetAttribute(name, value);
}

void SceneProgress::OnInit() {
  mKnobArea = GetLocalQuad();
  // Without a knob the area stays the bare quad.
  if (mKnob == nullptr) return;
  const int32_t halfWidth = mKnob->GetWidth() / 2;
  const float knobHeight = static_cast<float>(mKnob->GetHeight());
  FloatPoint* c = mKnobArea.mCorners;
  // The area grows by half a knob at both ends, because at values 0 and 1 the knob is centred on
  // the edge and hangs over it. A knob 20 wide moves the left corners 10 to the left and the right
  // corners 10 to the right.
  c[0].mX -= static_cast<float>(halfWidth);
  c[3].mX -= static_cast<float>(halfWidth);
  c[1].mX += static_cast<float>(halfWidth);
  c[2].mX += static_cast<float>(halfWidth);
  const float height = c[3].mY - c[0].mY;
  // Only a knob taller than the bar raises the height: 30 against 20 gives d = 5 above and below.
  if (knobHeight > height) {
    const float d = (knobHeight - height) * 0.5f;
    c[0].mY -= d;
    c[1].mY -= d;
    c[2].mY += d;
    c[3].mY += d;
  }
}

void SceneProgress::SetValue(float value) {
  mValue = std::clamp(value, 0.0f, 1.0f);
  SetAnimationProgressTree(mValue);
}

void SceneProgress::SetFromPoint(int32_t x, int32_t y) {
  const float width = std::fabs(mQuad.mCorners[2].mX - mQuad.mCorners[0].mX);
  // Written as a negated test so that a NaN width leaves here too, before the division below.
  if (!(width >= 0.1f)) return;
  const ScenePoint p = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  // With the left edge at 10 and a width of 200, a local x of 60 gives 0.25. Points past either
  // end are clamped to 0 or 1.
  mValue = std::clamp((p.mX - mQuad.mCorners[0].mX) / width, 0.0f, 1.0f);
  SetAnimationProgressTree(mValue);
  if (mInterListener != nullptr) mInterListener->OnSliderChange(mId, mValue);
}

bool SceneProgress::YieldHoverTo(SceneObject* other) { return !mDragging && YieldHover(*this, other); }

namespace {

bool InsideKnobArea(const SceneProgress& bar, int32_t x, int32_t y) {
  return bar.mKnobArea.Contains(bar.WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y))));
}

}  // namespace

bool SceneProgress::MouseDown(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (mMouseEnabled == 0 || !InsideKnobArea(*this, x, y)) return false;
  // A press anywhere on the bar moves the value there.
  mDragging = true;
  SetFromPoint(x, y);
  return true;
}

void SceneProgress::MouseMove(int32_t x, int32_t y) {
  if (mMouseEnabled == 0) return;
  if (mEffectiveVisible && mParent != nullptr && InsideKnobArea(*this, x, y)) {
    // The controls' hand-over is the button's, whatever the holder's class.
    if (mParent->mHoverChild != nullptr) {
      YieldHover(*mParent->mHoverChild, this);
    } else {
      TakeHover(*this);
    }
  }
  // This stands outside the area test, so a drag goes on after the pointer has left the bar.
  if (mDragging) SetFromPoint(x, y);
}

bool SceneProgress::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (!mDragging) return false;
  mDragging = false;
  return true;
}

bool SceneProgress::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneProgress); }

// A derived class may change in ways not counted here, so only the exact type gives a number.
int32_t SceneProgress::UpdatesUntilChange() const {
  return typeid(*this) == typeid(SceneProgress) ? BaseUpdatesUntilChange() : kChangeUnknown;
}

void SceneProgress::Draw(Graphics& g) {
  SceneSprite::Draw(g);
  if (mKnob == nullptr) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  // With the left edge at -100, a width of 200 and a value of 0.75, kx is 50, and a knob 20 wide
  // starts at local x 40. Vertically the knob is centred on the object's origin, not on the quad.
  const float kx = mQuad.mCorners[0].mX + std::fabs(mQuad.mCorners[2].mX - mQuad.mCorners[0].mX) * mValue;
  const FloatPoint o = mWorldMatrix.TransformPoint(FloatPoint{0.0f, 0.0f});
  const FloatPoint k = mWorldMatrix.TransformPoint(FloatPoint{kx - static_cast<float>(mKnob->GetWidth()) * 0.5f, 0.0f});
  const int32_t halfHeight = mKnob->GetHeight() / 2;
  g.DrawImage(mKnob, TruncToInt32(k.mX), TruncToInt32(o.mY - static_cast<float>(halfHeight)));
}

}  // namespace Orvo
