/*
 * Provides the common frame of the demo dialogs and two dialogs built on it: a list of markers to
 * jump to and an entry field for a time. Draw paints the frame and caption, moves the origin below
 * the caption and hands over to DrawContents. The rectangle functions and mouse positions count
 * from the top of the dialog, caption included, so drawing code subtracts kCaptionHeight while hit
 * tests use the rectangles as they are. A choice is reported through the callback given at
 * construction, followed by Finish; cancelling only calls Finish.
 */
#include "app/demo/DemoDialog.h"

#include "app/demo/DemoPlayerKeys.h"
#include "render/font/SysFont.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

namespace {

constexpr wchar_t kEscape = 27;
constexpr wchar_t kEnter = 13;
constexpr wchar_t kBackspace = 8;

// The right and bottom edges are outside: a button at x 45 with width 90 takes clicks from 45 to
// 134.
bool Contains(const IntRect& r, int32_t x, int32_t y) {
  return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
}

std::wstring Widen(const std::string& text) {
  std::wstring wide;
  // Where char is signed, a byte such as 0xE9 would be negative and widen to a wrong character;
  // going through unsigned char gives 233. Each byte becomes one character, so multi-byte
  // sequences are not decoded.
  for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

// A list or entry field: white, framed in grey. `field` is in dialog
// coordinates; drawing happens below the caption.
IntRect DrawField(Graphics* g, IntRect field) {
  // field is a copy, so the caller's rectangle stays in dialog coordinates; the shifted one is
  // returned for placing the contents.
  field.mY -= DemoDialog::kCaptionHeight;
  g->SetColor(RgbaColor(255, 255, 255));
  g->FillRect(field.mX, field.mY, field.mWidth, field.mHeight);
  g->SetColor(RgbaColor(128, 128, 128));
  g->DrawRect(field.mX, field.mY, field.mWidth - 1, field.mHeight - 1);
  return field;
}

}  // namespace

DemoDialog::DemoDialog(std::wstring caption) : mCaption(std::move(caption)) {}

DemoDialog::~DemoDialog() = default;

// The derived dialogs pass on the characters they do not use, which is how Escape closes them too.
void DemoDialog::KeyChar(wchar_t c) {
  if (c == kEscape) Finish();
}

Font* DemoDialog::GetFont() {
  // Created on first use and owned by the dialog, so the returned pointer must not be kept beyond
  // the dialog's life.
  if (!mFont) mFont = std::make_unique<SysFont>("Tahoma", 8, false, false, false);
  return mFont.get();
}

void DemoDialog::Draw(Graphics* g) {
  g->SetColor(RgbaColor(212, 208, 200));
  g->FillRect(0, 0, mWidth, mHeight);
  g->SetColor(RgbaColor(10, 36, 106));
  g->FillRect(0, 0, mWidth, kCaptionHeight);
  g->SetColor(RgbaColor(64, 64, 64));
  g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
  g->SetFont(GetFont());
  g->SetColor(RgbaColor(255, 255, 255));
  g->DrawString(mCaption, 6, (kCaptionHeight + GetFont()->GetAscent()) / 2 - 1);
  // The saved state confines the shifted origin, and whatever DrawContents sets, to the contents.
  g->PushState();
  g->Translate(0, kCaptionHeight);
  g->SetColor(RgbaColor(0, 0, 0));
  DrawContents(g);
  g->PopState();
}

// rect is in drawing coordinates, below the caption. The default button is marked by a second
// outline one pixel further in.
void DemoDialog::DrawButton(Graphics* g, const IntRect& rect, const std::wstring& text, bool isDefault) {
  g->SetColor(RgbaColor(212, 208, 200));
  g->FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
  g->SetColor(RgbaColor(0, 0, 0));
  g->DrawRect(rect.mX, rect.mY, rect.mWidth - 1, rect.mHeight - 1);
  if (isDefault) g->DrawRect(rect.mX + 1, rect.mY + 1, rect.mWidth - 3, rect.mHeight - 3);
  g->SetFont(GetFont());
  const int32_t width = g->StringWidth(text);
  g->DrawString(text, rect.mX + (rect.mWidth - width) / 2, rect.mY + (rect.mHeight + GetFont()->GetAscent()) / 2 - 1);
}

// ---- Marker list ----

DemoMarkerDialog::DemoMarkerDialog(const std::vector<std::pair<std::string, int32_t>>& markers, int32_t currentUpdate,
                                   int32_t demoLength, int32_t frameTime, std::function<void(int32_t)> onJump)
    : DemoDialog(L"Marker List"), mOnJump(std::move(onJump)) {
  Resize(15, 16, 300, 325);
  for (const auto& [name, update] : markers) {
    // Only markers strictly after the current update are listed; one at the current update is left
    // out. The line text is built once here, and mUpdate keeps the jump target beside it.
    if (update > currentUpdate) mItems.push_back({DemoMarkerLine(name, update, demoLength, frameTime), update});
  }
}

IntRect DemoMarkerDialog::ListRect() const {
  return IntRect(10, kCaptionHeight + 10, mWidth - 20, mHeight - kCaptionHeight - 20);
}

int32_t DemoMarkerDialog::ItemAt(int32_t x, int32_t y) const {
  const IntRect list = ListRect();
  if (!Contains(list, x, y)) return -1;
  const int32_t index = (y - list.mY - 2) / kLineHeight;
  // Integer division rounds toward zero, so a click in the two pixels above the first row would
  // otherwise count as row 0. The 2 has to match the offset at which DrawContents starts the rows.
  if (y - list.mY - 2 < 0 || index >= static_cast<int32_t>(mItems.size())) return -1;
  return index;
}

void DemoMarkerDialog::Pick(int32_t index) {
  // Enter may arrive without a valid selection; the dialog then stays open and nothing is
  // reported.
  if (index < 0 || index >= static_cast<int32_t>(mItems.size())) return;
  if (mOnJump) mOnJump(mItems[static_cast<size_t>(index)].mUpdate);
  Finish();
}

void DemoMarkerDialog::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  const int32_t index = ItemAt(x, y);
  // A click beside the rows keeps the earlier selection.
  if (index < 0) return;
  mSelected = index;
  MarkDirty();
  // The first click of a double click has already selected the row; the second one picks it.
  if (clickCount == 2) Pick(index);
}

void DemoMarkerDialog::KeyChar(wchar_t c) {
  if (c == kEnter) {
    Pick(mSelected);
    return;
  }
  DemoDialog::KeyChar(c);
}

void DemoMarkerDialog::DrawContents(Graphics* g) {
  const IntRect list = DrawField(g, ListRect());
  g->PushState();
  // Keeps long names and a partly visible last row from painting over the frame.
  g->ClipRect(list.mX + 1, list.mY + 1, list.mWidth - 2, list.mHeight - 2);
  g->SetFont(GetFont());
  for (size_t i = 0; i < mItems.size(); ++i) {
    const int32_t y = list.mY + 2 + static_cast<int32_t>(i) * kLineHeight;
    if (y > list.mY + list.mHeight) break;
    if (static_cast<int32_t>(i) == mSelected) {
      g->SetColor(RgbaColor(10, 36, 106));
      g->FillRect(list.mX + 1, y, list.mWidth - 2, kLineHeight);
      g->SetColor(RgbaColor(255, 255, 255));
    } else {
      g->SetColor(RgbaColor(0, 0, 0));
    }
    g->DrawString(Widen(mItems[i].mText), list.mX + 4, y + GetFont()->GetAscent());
  }
  g->PopState();
}

// ---- Jump to time ----

DemoJumpDialog::DemoJumpDialog(const std::string& text, std::function<void(const std::string&)> onOk)
    : DemoDialog(L"Jump To Time"), mText(text.substr(0, kMaxText)), mOnOk(std::move(onOk)) {
  Resize(15, 16, 300, 100);
}

IntRect DemoJumpDialog::EditRect() const { return IntRect(8, kCaptionHeight + 8, mWidth - 16, 24); }
IntRect DemoJumpDialog::OkRect() const { return IntRect(45, kCaptionHeight + 42, 90, 26); }
IntRect DemoJumpDialog::CancelRect() const { return IntRect(150, kCaptionHeight + 42, 90, 26); }

void DemoJumpDialog::Ok() {
  // The text is handed over as typed, even when empty; making sense of it is left to the callback.
  if (mOnOk) mOnOk(mText);
  Finish();
}

void DemoJumpDialog::MouseDown(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (Contains(OkRect(), x, y)) {
    Ok();
  } else if (Contains(CancelRect(), x, y)) {
    Finish();
  } else if (Contains(EditRect(), x, y)) {
    // Clicking into the field drops the selection, so the next character is appended instead of
    // replacing the text.
    mTextSelected = false;
    MarkDirty();
  }
}

void DemoJumpDialog::KeyChar(wchar_t c) {
  if (c == kEnter) {
    Ok();
    return;
  }
  if (c == kBackspace) {
    // With the whole text selected, Backspace empties the field; otherwise it removes one
    // character, and does nothing to an empty text.
    if (mTextSelected)
      mText.clear();
    else if (!mText.empty())
      mText.pop_back();
    mTextSelected = false;
    MarkDirty();
    return;
  }
  // Only printable ASCII is accepted, so the cast to char below loses nothing.
  if (c >= 32 && c < 127) {
    // Replacing comes before the length check, so typing over a selected text works even at full
    // length: with "12:30" selected, 5 gives "5", and a following 7 gives "57". Unselected text at
    // kMaxText ignores further characters.
    if (mTextSelected) mText.clear();
    mTextSelected = false;
    if (mText.size() < kMaxText) mText += static_cast<char>(c);
    MarkDirty();
    return;
  }
  DemoDialog::KeyChar(c);
}

void DemoJumpDialog::DrawContents(Graphics* g) {
  const IntRect edit = DrawField(g, EditRect());
  g->SetFont(GetFont());
  const std::wstring text = Widen(mText);
  // Centres the text vertically: with a field height of 24 and an ascent of 10, the baseline lies
  // 16 pixels below the field's top.
  const int32_t baseline = edit.mY + (edit.mHeight + GetFont()->GetAscent()) / 2 - 1;
  if (mTextSelected && !text.empty()) {
    g->SetColor(RgbaColor(10, 36, 106));
    g->FillRect(edit.mX + 3, edit.mY + 3, g->StringWidth(text) + 2, edit.mHeight - 6);
    g->SetColor(RgbaColor(255, 255, 255));
  } else {
    g->SetColor(RgbaColor(0, 0, 0));
  }
  g->DrawString(text, edit.mX + 4, baseline);
  IntRect ok = OkRect(), cancel = CancelRect();
  // DrawField shifted the entry field itself, but DrawButton does not shift, so these copies are
  // moved here.
  ok.mY -= kCaptionHeight;
  cancel.mY -= kCaptionHeight;
  DrawButton(g, ok, L"Ok", true);
  DrawButton(g, cancel, L"Cancel", false);
}

}  // namespace Orvo
