/*
 * Draws and measures text with the current font, from single strings to wrapped paragraphs with
 * inline colour tags. DrawWrappedString finds the breaks by adding up character widths and passes
 * each line to WrappedLine, which applies the character limit; DrawColorTaggedString then splits
 * the line into runs between tags and draws them through DrawString. Tags change mState.mColor as
 * they are met, so a colour carries over to the next line until DrawWrappedString restores the one
 * it saved. GetWrappedStringHeight runs the same layout on a Graphics of its own.
 */
#include <algorithm>

#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/graphics/GraphicsTextTags.h"

namespace Orvo {

uint32_t ReadColorTag(const std::wstring& text, size_t caret, uint32_t previousColor) {
  // No hexadecimal digit is an 'o', so the first character alone tells a word from a colour.
  if (text[caret + 1] == L'o') return text.compare(caret + 1, 6, L"oldclr") == 0 ? previousColor : 0u;
  uint32_t value = 0;
  for (size_t k = 1; k <= 6; ++k) {
    const wchar_t ch = text[caret + k];
    uint32_t digit = 0;
    if (ch >= L'0' && ch <= L'9') {
      digit = static_cast<uint32_t>(ch - L'0');
    } else if (ch >= L'A' && ch <= L'F') {
      digit = static_cast<uint32_t>(ch - L'A' + 10);
    } else if (ch >= L'a' && ch <= L'f') {
      digit = static_cast<uint32_t>(ch - L'a' + 10);
    }
    // Earlier digits move up one place: "12G000" gives 0x120000, the G counting as 0.
    value = value * 16 + digit;
  }
  return value;
}

void TaggedSpanBounds(const std::wstring& text, int32_t start, int32_t length, size_t* first, size_t* end) {
  const size_t size = text.size();
  *first = start < 0 ? 0 : std::min(static_cast<size_t>(start), size);
  // The length counts from the start as given, even a negative one: start -2 with length 5 gives
  // [0, 3).
  if (length < 0 || int64_t{start} + length > static_cast<int64_t>(size)) {
    *end = size;
  } else {
    *end = static_cast<size_t>(int64_t{start} + length);
  }
  if (*end < *first) *end = *first;
}

void Graphics::DrawString(const std::wstring& text, int32_t x, int32_t y) {
  if (mState.mFont == nullptr) return;
  mState.mFont->DrawString(this, x, y, text, mState.mColor, mState.mClipRect);
}

int32_t Graphics::StringWidth(const std::wstring& text) {
  return mState.mFont != nullptr ? mState.mFont->StringWidth(text) : 0;
}

int32_t Graphics::DrawColorTaggedString(const std::wstring& text, int32_t x, int32_t y, int32_t width,
                                        int32_t justification, bool draw, int32_t start, int32_t length,
                                        int32_t previousColor) {
  if (previousColor == -1) previousColor = static_cast<int32_t>(mState.mColor.ToArgb());
  // Justification 0 centres and 1 aligns right; both need the width first, so the method calls
  // itself with draw off and -1, which cannot recurse again. With 100 pixels of room and a
  // 40-pixel line, x moves by 30 or 60.
  if (draw && (justification == 0 || justification == 1)) {
    const int32_t measured =
        DrawColorTaggedString(text, x, y, width, -1, false, start, length, previousColor);
    const int64_t spare = int64_t{width} - measured;
    x = ClampToInt(int64_t{x} + (justification == 0 ? spare / 2 : spare));
  }
  const int64_t total = WalkColorTaggedRuns(
      text, start, length, mState.mWriteColoredString, static_cast<uint32_t>(previousColor),
      [this](const std::wstring& run) { return StringWidth(run); },
      [&](const std::wstring& run, int64_t offset) {
        if (draw) DrawString(run, ClampToInt(int64_t{x} + offset), y);
      },
      [&](uint32_t value) {
        if (draw) mState.mColor = ColorFromTag(value, mState.mColor.mAlpha);
      });
  return ClampToInt(total);
}

int32_t Graphics::WrappedLine(const std::wstring& text, int32_t x, int32_t y, int32_t width, int32_t justification,
                              int32_t start, int32_t count, int32_t maxChars, int32_t previousColor) {
  // The limit counts from the start of the whole text: with maxChars 10, a line of 5 from 8 is cut
  // to 2, and one from 10 gives -1, meaning nothing was drawn.
  if (int64_t{start} + count > maxChars) {
    count = maxChars - start;
    if (count <= 0) return -1;
  }
  return DrawColorTaggedString(text, x, y, width, justification, true, start, count, previousColor);
}

int32_t Graphics::DrawWrappedString(const IntRect& rect, const std::wstring& text, int32_t lineSpacing,
                                    int32_t justification, int32_t* widestLine, int32_t maxChars,
                                    int32_t* lastLineWidth) {
  Font* font = mState.mFont;
  if (font == nullptr) return 0;
  const RgbaColor savedColor = mState.mColor;
  uint32_t packed = mState.mColor.ToArgb();
  // Opaque white packed is -1, which means "the current colour".
  if ((packed >> 24) == 0xFF) packed &= 0x00FFFFFFu;
  // ColorFromTag reads only the low 24 bits, so the cleared alpha is not missed. A -1 here would
  // make "oldclr" return whatever colour an earlier line's tag had left.
  const int32_t previousColor = static_cast<int32_t>(packed);
  const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), 0x7FFFFFFF));
  if (maxChars < 0) maxChars = length;
  int64_t lineY = int64_t{font->GetAscent()} - font->GetAscentPadding();
  if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();

  int32_t lineStart = 0;
  int32_t i = 0;
  int64_t runWidth = 0;
  wchar_t previous = 0;
  int32_t breakAt = -1;
  int32_t widest = 0;
  int32_t indent = 0;
  wchar_t lastExamined = 0;
  // lastLineWidth is input as well as output: the first line starts that far to the right and has
  // that much less room.
  if (lastLineWidth != nullptr) indent = *lastLineWidth, runWidth = *lastLineWidth;
  const bool tagsOn = mState.mWriteColoredString;

  auto noteWidth = [&](int32_t lineWidth) {
    if (widestLine != nullptr && lineWidth > *widestLine) *widestLine = lineWidth;
    if (lastLineWidth != nullptr) *lastLineWidth = lineWidth;
    widest = std::max(widest, lineWidth);
  };

  while (i < length) {
    wchar_t ch = text[static_cast<size_t>(i)];
    lastExamined = ch;
    if (StepOverColorTag(text, length, tagsOn, i)) continue;
    if (ch == L' ') {
      breakAt = i;
    } else if (ch == L'\n') {
      breakAt = i;
      // One more than the width forces the overflow branch below, which ends the line at this
      // newline.
      runWidth = int64_t{rect.mWidth} + 1;
      ++i;
    }
    runWidth += font->CharWidthKern(ch, previous);
    previous = ch;
    if (runWidth > rect.mWidth) {
      const int32_t lineTop = ClampToInt(int64_t{rect.mY} + lineY);
      int32_t next = 0;
      if (breakAt >= 0) {
        const int32_t screenY = TruncToInt(mState.mTransY + static_cast<float>(lineTop));
        // Only lines near the clip rectangle are drawn and counted in the widths. With the clip at
        // 0, 100 high, and a spacing of 20, baselines from 0 to 119 pass.
        if (screenY >= mState.mClipRect.mY &&
            int64_t{screenY} < int64_t{mState.mClipRect.mY} + mState.mClipRect.mHeight + lineSpacing) {
          const int32_t lineWidth = WrappedLine(text, WrapAdd(rect.mX, indent), lineTop, rect.mWidth, justification,
                                                lineStart, breakAt - lineStart, maxChars, previousColor);
          if (lineWidth != -1) noteWidth(lineWidth);
        }
        next = breakAt + 1;
        // Spaces after a wrapped line are dropped, but those after a newline stay as the next
        // line's indent.
        if (ch != L'\n') {
          while (next < length && text[static_cast<size_t>(next)] == L' ') ++next;
        }
      } else {
        // With no space to break at, the word is cut before this character. Taking at least one
        // character keeps the loop advancing when the rectangle is narrower than a glyph.
        if (i == lineStart) ++i;
        const int32_t lineWidth = WrappedLine(text, WrapAdd(rect.mX, indent), lineTop, rect.mWidth, justification,
                                              lineStart, i - lineStart, maxChars, previousColor);
        if (lineWidth == -1) break;
        noteWidth(lineWidth);
        next = i;
      }
      lineY += lineSpacing;
      lineStart = next;
      i = next;
      breakAt = -1;
      runWidth = 0;
      previous = 0;
      indent = 0;
    } else if (ch != L'\n') {
      ++i;
    }
  }

  // heightBase ends one spacing below the last baseline, which the return takes off again. With a
  // first baseline at 10, spacing 12 and descent 3, two lines give 34 - 12 + 3 = 25.
  int64_t heightBase = lineY;
  if (lineStart < length) {
    const int32_t lineWidth = WrappedLine(text, WrapAdd(rect.mX, indent), ClampToInt(int64_t{rect.mY} + lineY),
                                          rect.mWidth, justification, lineStart, length - lineStart, maxChars,
                                          previousColor);
    if (lineWidth != -1) {
      noteWidth(lineWidth);
      heightBase = lineY + lineSpacing;
    }
  } else if (lastExamined == L'\n') {
    // A newline at the very end opens an empty last line, which counts towards the height.
    lineY += lineSpacing;
    if (lastLineWidth != nullptr) *lastLineWidth = 0;
    heightBase = lineY;
  }

  mState.mColor = savedColor;
  if (widestLine != nullptr) *widestLine = widest;
  return ClampToInt(heightBase - lineSpacing + font->GetDescent());
}

int32_t Graphics::GetWrappedStringHeight(Font* font, int32_t width, const std::wstring& text, int32_t lineSpacing,
                                         int32_t* widestLine) {
  Graphics measure(nullptr);
  measure.SetFont(font);
  // The height of 0 has no effect, since wrapping reads only the rectangle's position and width.
  return measure.DrawWrappedString(IntRect(0, 0, width, 0), text, lineSpacing, -1, widestLine, -1, nullptr);
}

}  // namespace Orvo
