// The speech balloon: the text sequence, advancing, modal layers, the end
// of the sequence and placement at run time.

#include "sceneobjects/balloons/SceneBaloon.h"

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "scene/effects/SceneEffect.h"
#include "scene/host/AnimationCore.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/drawables/KeyIntegers.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"

namespace Orvo {

// Runs a sequence of localized texts inside a border, with mIndex and mTextPrefix together
// choosing the text on show. A press leads through Advance to NextText, which steps the index and
// reports whether another text was found. When none is left, Advance starts the fade and raises
// the end events. Modal balloons also push and pop themselves as a host layer when their
// visibility changes.
SceneBaloon::SceneBaloon(AnimationCore* owner, bool init) : SceneBorder(owner, init) {}

SceneBaloon::~SceneBaloon() = default;

bool SceneBaloon::SetAttribute(const std::string& name, const std::string& value) {
  const bool on = value == "true" || value == "1";
  if (name == "_sTextPrefix") {
    mTextPrefix = value;
    return true;
  }
  if (name == "_bModal") {
    // The two words and "0" or "1" are settled directly; other values are read as a number, so "2"
    // also makes the balloon modal.
    if (on || value == "false" || value == "0") {
      mModal = on;
    } else {
      int number = 0;
      ParseInt(value, &number);
      mModal = number != 0;
    }
    return true;
  }
  if (name == "_bCycleText") {
    mCycle = on;
    return true;
  }
  if (name == "_bAutoFade") {
    mAutoFade = on;
    return true;
  }
  return SceneBorder::SetAttribute(name, value);
}

bool SceneBaloon::ShowCurrentText() {
  // Prefix "intro" with index 2 asks for "intro_2". An empty result marks the end of the sequence,
  // so no count of texts is stored.
  const std::wstring text = GetGameText(FormatString("%s_%i", mTextPrefix.c_str(), mIndex));
  if (text.empty()) return false;
  SetText(text, true);
  return true;
}

void SceneBaloon::SetTextPrefix(const std::string& prefix) {
  mIndex = 0;
  mTextPrefix = prefix;
  ShowCurrentText();
}

void SceneBaloon::ShowAt(const std::string& prefix, const ScenePoint& point, const SceneQuad& quad) {
  SceneAnimation* animation = GetCurrentAnimation();
  if (auto* key = dynamic_cast<ScenePolygonKey*>(animation != nullptr ? animation->GetFirstKey() : nullptr))
    key->mQuad = quad;
  mQuad = quad;
  // The wrap width follows the new box: corners at x -100 and 100 give 200.
  mMaxWidth = TruncToInt32(quad.mCorners[1].mX - quad.mCorners[0].mX);
  const ScenePoint inParent = mParent != nullptr ? mParent->WorldToLocal(point) : point;
  // The animated offset is taken off so that base and animated position add up to the point: 300
  // in the parent with an animated 40 gives a base of 260.
  mBaseTransform.mPosition =
      ScenePoint(inParent.mX - mAnimatedTransform.mPosition.mX, inParent.mY - mAnimatedTransform.mPosition.mY);
  UpdateTransformTree();
  mIndex = 0;
  mTextPrefix = prefix;
  ShowCurrentText();
}

void SceneBaloon::OnInit() {
  SceneBorder::OnInit();
  if (mModal && mEffectiveVisible) {
    if (AnimationCore* host = GetOwner()) host->PushLayer(this);
  }
}

void SceneBaloon::OnLoaded() {
  const std::string saved = GetProperty(*this, "_iIndex");
  mIndex = 0;
  if (!saved.empty()) ParseInt(saved, &mIndex);
  ShowCurrentText();
}

void SceneBaloon::SetVisible(bool visible) {
  // Leaving early on an unchanged state also keeps a repeated call from pushing or popping the
  // layer twice.
  if (visible == mEffectiveVisible) return;
  if (visible) ShowCurrentText();
  if (mModal) {
    if (AnimationCore* host = GetOwner()) {
      if (visible) {
        host->PushLayer(this);
      } else {
        host->PopLayer(this);
      }
    }
  }
  SceneBorder::SetVisible(visible);
}

bool SceneBaloon::NextText() {
  ++mIndex;
  if (ShowCurrentText()) {
    SetProperty("_iIndex", FormatString("%d", mIndex));
    return true;
  }
  if (mCycle) {
    mIndex = 0;
    // A fading balloon keeps its last text while it disappears; SetVisible brings up the first one
    // at the next showing.
    if (mAutoFade) {
      SetProperty("_iIndex", "0");
    } else {
      ShowCurrentText();
    }
  } else {
    // Takes the step back: with texts 0 to 2, index 2 became 3, found nothing and returns to 2.
    --mIndex;
  }
  return false;
}

void SceneBaloon::Advance() {
  // Presses during the fade are dropped, so the end events are not raised again by an impatient
  // click.
  if (mCurrentEffect != nullptr) return;
  if (NextText()) return;
  // The events may change the tree; the names are taken first.
  const std::string prefix = mTextPrefix;
  SceneObject* root = this;
  if (AnimationCore* host = GetOwner(); host != nullptr && host->GetRoot() != nullptr) {
    root = host->GetRoot();
  } else {
    while (root->mParent != nullptr) root = root->mParent;
  }
  if (mAutoFade) {
    StartEffect(FindSceneEffect(kBuiltInFadeOut), 0.0f, 0.0f, nullptr);
    DispatchEvent(SceneEvent(EVENT_CLOSE, mId), false);
  }
  root->DispatchEvent(SceneEvent(EVENT_MESSAGE_FINISHED, prefix), false);
}

bool SceneBaloon::MouseDownCapture(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  if (!mModal) return false;
  Advance();
  return true;
}

bool SceneBaloon::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  // A modal balloon has already advanced in MouseDownCapture, and stepping here too could skip a
  // text.
  if (!mModal) Advance();
  return false;
}

SceneObject* SceneBaloon::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneBorder::Clone(newId, newParent);
  if (auto* balloon = dynamic_cast<SceneBaloon*>(copy)) {
    balloon->mIndex = mIndex;
    balloon->mModal = mModal;
    balloon->mTextPrefix = mTextPrefix;
    balloon->mCycle = mCycle;
    balloon->mAutoFade = mAutoFade;
  }
  return copy;
}

}  // namespace Orvo
