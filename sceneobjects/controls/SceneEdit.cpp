// The edit field: attributes, caret moves, keys and characters, blinking,
// dragging the caret and drawing.

#include "sceneobjects/controls/SceneEdit.h"

#include <typeinfo>
#include <algorithm>

#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "scene/model/InterListener.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/controls/ControlText.h"
#include "sceneobjects/drawables/KeyIntegers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

SceneEdit::SceneEdit(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  if (init) InitObject();
}

SceneEdit::~SceneEdit() = default;

bool SceneEdit::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_iNumChar") {
    // Leading digits only; the loader keeps the attribute as a property too.
    int32_t count = 0;
    for (char c : value) {
      if (c < '0' || c > '9') break;
      count = count > (INT32_MAX - 9) / 10 ? INT32_MAX : count * 10 + (c - '0');
    }
    mMaxCharacters = count;
    return SceneSprite::SetAttribute(name, value);
  }
  bool result = true;
  if (SetControlTextAttribute({&mFontName, &mText, &mAlignment, &mLineSpacing, &mTextOffset}, name, value, &result))
    return result;
  return SceneSprite::SetAttribute(name, value);
}

void SceneEdit::ResolveResources() {
  mFont = GetGameFontByName(mFontName.c_str());
  SceneSprite::ResolveResources();
}

void SceneEdit::OnInit() { mCaretHeight = TruncToInt32(mQuad.mCorners[3].mY - mQuad.mCorners[0].mY); }

int32_t SceneEdit::CharacterWidth(wchar_t character) const {
  return mFont != nullptr ? mFont->CharWidth(character) : 0;
}

int32_t SceneEdit::TextWidth(const std::wstring& text) const { return mFont != nullptr ? mFont->StringWidth(text) : 0; }

void SceneEdit::SetText(const std::wstring& text) {
  mText = text;
  CaretToEnd();
}

void SceneEdit::CaretToEnd() {
  mCaretOffset = TextWidth(mText);
  mCaretIndex = CharacterCount() - 1;
}

void SceneEdit::KeepCaretInText() {
  // The owner may replace the text field directly; a caret beyond it
  // would read past the text's end.
  if (mCaretIndex >= CharacterCount() || mCaretIndex < -1) CaretToEnd();
}

void SceneEdit::MoveCaret(bool left) {
  KeepCaretInText();
  if (left) {
    if (mCaretIndex < 0) return;
    mCaretOffset -= CharacterWidth(mText[static_cast<size_t>(mCaretIndex)]);
    --mCaretIndex;
    return;
  }
  if (mCaretIndex >= CharacterCount() - 1) return;
  ++mCaretIndex;
  mCaretOffset += CharacterWidth(mText[static_cast<size_t>(mCaretIndex)]);
}

void SceneEdit::SetCaretFromX(int32_t x) {
  const int32_t a = x - TruncToInt32(GetWorldQuad().mCorners[0].mX);
  if (a <= 0) {
    mCaretOffset = 0;
    mCaretIndex = -1;
    return;
  }
  if (a > TextWidth(mText)) {
    CaretToEnd();
    return;
  }
  int32_t sum = 0;
  for (int32_t i = 0; i < CharacterCount(); ++i) {
    const int32_t w = CharacterWidth(mText[static_cast<size_t>(i)]);
    if (a - sum <= w) {
      const int32_t r = a - sum;
      // The offset stays the width of the characters left of the caret, as
      // every other caret move keeps it, so typing after a drag measures
      // from where the caret is drawn.
      if (w / 2 < w - r) {
        mCaretIndex = i - 1;
        mCaretOffset = sum;
      } else {
        mCaretIndex = i;
        mCaretOffset = sum + w;
      }
      return;
    }
    sum += w;
  }
}

void SceneEdit::FireClick() {
  if (mInterListener == nullptr) return;
  mInterListener->OnButtonClick(mId);
  mInterListener->OnControlUsed(this);
}

void SceneEdit::KeyDown(int32_t keyCode) {
  KeepCaretInText();
  switch (keyCode) {
    case kKeyBackspace:
      if (mCaretIndex < 0) return;
      MoveCaret(true);
      mText.erase(static_cast<size_t>(mCaretIndex + 1), 1);
      return;
    case kKeyEnd: CaretToEnd(); return;
    case kKeyHome:
      mCaretOffset = 0;
      mCaretIndex = -1;
      return;
    case kKeyLeft: MoveCaret(true); return;
    case kKeyRight: MoveCaret(false); return;
    case kKeyDelete:
      if (mCaretIndex < CharacterCount() - 1) mText.erase(static_cast<size_t>(mCaretIndex + 1), 1);
      return;
    default: return;
  }
}

bool SceneEdit::IsAcceptedCharacter(wchar_t character) {
  const auto c = static_cast<uint32_t>(character);
  return c == 0x20 || (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) ||
         (c >= 0x410 && c <= 0x44F);
}

void SceneEdit::KeyChar(wchar_t character) {
  if (CharacterCount() >= mMaxCharacters || !IsAcceptedCharacter(character)) return;
  KeepCaretInText();
  mText.insert(static_cast<size_t>(mCaretIndex + 1), 1, character);
  MoveCaret(false);
  // The caret stays visible while typing.
  mCaretShown = true;
  mBlinkCountdown = mBlinkPeriod;
}

void SceneEdit::Update(float dt) {
  SceneSprite::Update(dt);
  if (mBlinkCountdown == 0.0f || mBlinkPeriod == 0.0f) return;
  mBlinkCountdown = std::max(mBlinkCountdown - mBlinkStep, 0.0f);
  if (mBlinkCountdown == 0.0f) {
    mCaretShown = !mCaretShown;
    mBlinkCountdown = mBlinkPeriod;
  }
}

bool SceneEdit::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneEdit); }

int32_t SceneEdit::UpdatesUntilChange() const {
  if (typeid(*this) != typeid(SceneEdit)) return kChangeUnknown;
  const int32_t base = BaseUpdatesUntilChange();
  if (mBlinkCountdown == 0.0f || mBlinkPeriod == 0.0f) return base;
  // A step that never brings the countdown down never blinks.
  if (!(mBlinkStep > 0.0f)) return base;
  // Counted with Update's own arithmetic, so a step that does not divide
  // the period lands where the update lands.
  constexpr int32_t kLongestCount = 1 << 20;
  int32_t still = 0;
  float countdown = std::max(mBlinkCountdown - mBlinkStep, 0.0f);
  while (countdown != 0.0f && still < kLongestCount) {
    ++still;
    countdown = std::max(countdown - mBlinkStep, 0.0f);
  }
  return SoonerChange(base, still);
}

void SceneEdit::Draw(Graphics& g) {
  if (!mEffectiveVisible) return;
  SceneSprite::Draw(g);
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, false);
  DrawControlText(g, mFont, mText, mWorldMatrix, mQuad, mTextOffset, mAlignment, mLineSpacing);
  // An upright bar in scene pixels: it neither turns nor scales.
  const FloatPoint p = mWorldMatrix.TransformPoint(
      FloatPoint{mQuad.mCorners[0].mX + static_cast<float>(mCaretOffset), mQuad.mCorners[0].mY});
  if (mCaretShown) g.FillRect(TruncToInt32(mTextOffset.mX + p.mX), TruncToInt32(p.mY), mCaretWidth, mCaretHeight);
}

namespace {

bool InsideWorldQuad(const SceneObject& object, int32_t x, int32_t y) {
  return object.GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

bool SceneEdit::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  if (!mEffectiveVisible) return false;
  if (mHoverChild != nullptr && mHoverChild->MouseDown(x, y, clickCount)) return true;
  if (InsideWorldQuad(*this, x, y)) mDragging = true;
  // A visible field takes every press that reaches it.
  return true;
}

void SceneEdit::MouseMove(int32_t x, int32_t y) {
  if (!mEffectiveVisible) return;
  if (InsideWorldQuad(*this, x, y)) {
    if (mDragging) SetCaretFromX(x);
    return;
  }
  // A drag that leaves the field puts the caret at the end it left by
  // before it lets go, so a quick drag past the start still reaches it.
  if (mDragging) SetCaretFromX(x);
  mDragging = false;
}

bool SceneEdit::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  mDragging = false;
  return false;
}

}  // namespace Orvo
