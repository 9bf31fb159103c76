// The text list: lines, selection, hover from the pointer, drawing.

#include "sceneobjects/controls/SceneTextList.h"

#include <typeinfo>

#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "scene/model/InterListener.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/drawables/KeyIntegers.h"

namespace Orvo {

// Holds lines of text with one selected and one hovered index, where -1 means none.
// ResolveResources turns the font name into a font and a line height, which both the hover test
// and the drawing use to find a line's row. MouseMove sets the hover index, and MouseDown turns it
// into the selection and reports the text to the listener. Adding or removing a line also moves
// the selection.
SceneTextList::SceneTextList(AnimationCore* owner, bool init) : ScenePolygon(owner, false) {
  if (init) InitObject();
}

SceneTextList::~SceneTextList() = default;

bool SceneTextList::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "font") {
    mFontName = value;
    return true;
  }
  return ScenePolygon::SetAttribute(name, value);
}

void SceneTextList::ResolveResources() {
  mFont = GetGameFontByName(mFontName.c_str());
  mLineHeight = mFont != nullptr ? mFont->GetHeight() : 0;
  ScenePolygon::ResolveResources();
}

void SceneTextList::OnInit() {
  mHoverColor = RgbaColor(254, 118, 118);
  mSelectionColor = RgbaColor(186, 1, 1);
}

void SceneTextList::AddLine(const std::wstring& text) {
  if (text.empty()) return;
  mLines.push_back(text);
  Select(LineCount() - 1);
}

void SceneTextList::RemoveLine(int32_t index) {
  // This check also makes RemoveLineByText do nothing for an unknown text, since FindLine then
  // returns -1.
  if (index < 0 || index >= LineCount()) return;
  mLines.erase(mLines.begin() + index);
  if (!mLines.empty()) {
    Select(LineCount() - 1);
  } else {
    mSelected = -1;
    mHover = -1;
  }
}

void SceneTextList::RemoveLineByText(const std::wstring& text) { RemoveLine(FindLine(text)); }

void SceneTextList::RemoveSelected() {
  if (mSelected >= 0) RemoveLine(mSelected);
}

void SceneTextList::Select(int32_t index) {
  // SelectByText relies on this check: an unknown text arrives as -1 and the old selection stays.
  if (index >= 0 && index < LineCount()) mSelected = index;
}

void SceneTextList::SelectByText(const std::wstring& text) { Select(FindLine(text)); }

// Of several equal lines the first one is found, so RemoveLineByText takes out one line per call.
int32_t SceneTextList::FindLine(const std::wstring& text) const {
  for (int32_t i = 0; i < LineCount(); ++i) {
    if (mLines[static_cast<size_t>(i)] == text) return i;
  }
  return -1;
}

std::wstring SceneTextList::GetSelectedText() const {
  return mSelected >= 0 && mSelected < LineCount() ? mLines[static_cast<size_t>(mSelected)] : std::wstring();
}

void SceneTextList::SetHoverFromY(int32_t y) {
  // Without a font there are no line rows to point at.
  if (mLineHeight <= 0) {
    mHover = -1;
    return;
  }
  const int64_t i = (int64_t{y} - TruncToInt32(GetWorldQuad().mCorners[0].mY)) / mLineHeight;
  mHover = i >= 0 && i < LineCount() ? static_cast<int32_t>(i) : -1;
}

void SceneTextList::Clear() {
  mLines.clear();
  mSelected = -1;
  mHover = -1;
}

void SceneTextList::MouseMove(int32_t x, int32_t y) {
  if (GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)})) {
    SetHoverFromY(y);
  } else {
    mHover = -1;
  }
}

bool SceneTextList::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  // The press position is not looked at. The hover index left by earlier moves decides, so a
  // MouseMove has to come before the press.
  if (mHover < 0) return false;
  Select(mHover);
  if (mSelected < 0) return false;
  if (mInterListener != nullptr) mInterListener->OnListSelect(mId, GetSelectedText());
  return true;
}

bool SceneTextList::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneTextList); }

int32_t SceneTextList::UpdatesUntilChange() const {
  return typeid(*this) == typeid(SceneTextList) ? BaseUpdatesUntilChange() : kChangeUnknown;
}

void SceneTextList::Draw(Graphics& g) {
  if (!mEffectiveVisible || mFont == nullptr) return;
  g.SetDrawMode(0);
  const SceneQuad q = GetWorldQuad();
  const int32_t x = TruncToInt32(q.mCorners[0].mX);
  const int32_t y = TruncToInt32(q.mCorners[0].mY);
  const int32_t w = TruncToInt32(q.mCorners[1].mX - q.mCorners[0].mX);
  const int32_t h = TruncToInt32(q.mCorners[3].mY - q.mCorners[0].mY);
  // The clip keeps long lists inside the box and has to be cleared at the end, or it would stay
  // set on the Graphics.
  g.ClipRect(x, y, w, h);
  g.SetFont(mFont);
  g.SetColor(mEffectiveColor);
  const auto drawLine = [&](int32_t i) {
    const IntRect row(x, TruncToInt32(static_cast<double>(y) + static_cast<double>(i) * mLineHeight), w, mLineHeight);
    g.DrawWrappedString(row, mLines[static_cast<size_t>(i)], mLineHeight, 0);
  };
  for (int32_t i = 0; i < LineCount(); ++i) drawLine(i);
  if (mSelected >= 0 && mSelected < LineCount()) {
    // The selected line is drawn again over its first pass. The alpha comes from the object, so
    // the highlight fades with it.
    g.SetColor(RgbaColor(mSelectionColor.mRed, mSelectionColor.mGreen, mSelectionColor.mBlue, mEffectiveColor.mAlpha));
    drawLine(mSelected);
  }
  // The range is tested again because RemoveLine can leave an old hover index behind. A line that
  // is both hovered and selected keeps the selection colour.
  if (mHover >= 0 && mHover < LineCount() && mHover != mSelected) {
    g.SetColor(RgbaColor(mHoverColor.mRed, mHoverColor.mGreen, mHoverColor.mBlue, mEffectiveColor.mAlpha));
    drawLine(mHover);
  }
  g.ClearClipRect();
}

}  // namespace Orvo
