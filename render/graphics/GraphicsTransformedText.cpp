// Colour tags and word wrapping for text drawn through a matrix; they mirror
// the upright text operations.

#include <algorithm>

#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/graphics/GraphicsTextTags.h"
#include "render/graphics/WrappedLines.h"

namespace Orvo {

// Returns the advance width of the tagged text, clamped to an int, and draws it when draw is set.
// Tags met while drawing change mState.mColor, which stays changed on return, so a caller that
// needs the old colour has to put it back. With draw false neither pixels nor colour change.
int32_t Graphics::DrawColorTaggedStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x,
                                                   float y, int32_t width, int32_t justification, bool draw,
                                                   int32_t start, int32_t length, int32_t previousColor) {
  if (previousColor == -1) previousColor = static_cast<int32_t>(mState.mColor.ToArgb());
  if (draw && (justification == 0 || justification == 1)) {
    // The measuring call passes -1 as justification and false for draw, so it never reaches this
    // branch and the recursion is one level deep.
    const int32_t measured =
        DrawColorTaggedStringTransformed(text, matrix, x, y, width, -1, false, start, length, previousColor);
    const float spare = static_cast<float>(int64_t{width} - measured);
    // With width 100 and a measured 40 the spare is 60: centring moves x by 30, aligning right by
    // 60. Text wider than the box gives a negative spare and starts left of x.
    x += justification == 0 ? spare / 2 : spare;
  }
  const int64_t total = WalkColorTaggedRuns(
      text, start, length, mState.mWriteColoredString, static_cast<uint32_t>(previousColor),
      [this](const std::wstring& run) { return StringWidth(run); },
      [&](const std::wstring& run, int64_t offset) {
        if (draw) DrawImageFontStringTransformed(run, matrix, x + static_cast<float>(offset), y);
      },
      [&](uint32_t value) {
        if (draw) mState.mColor = ColorFromTag(value, mState.mColor.mAlpha);
      });
  return ClampToInt(total);
}

// Walks the text once, remembering the last place to break, and goes back there when the line
// overflows. With characters 10 wide and a width of 50, "aaa bbb" overflows at the second b (60),
// so the lines are {0, 3} and {4, 3}.
void BreakWrappedLines(Font& font, const std::wstring& text, int32_t length, int32_t width, int32_t indent,
                       bool tagsOn, WrappedLines& out) {
  out.mLines.clear();
  out.mEndsInBreak = false;
  int32_t lineStart = 0;
  int32_t i = 0;
  int64_t runWidth = indent;
  wchar_t previous = 0;
  int32_t breakAt = -1;
  wchar_t lastExamined = 0;
  while (i < length) {
    const wchar_t ch = text[static_cast<size_t>(i)];
    lastExamined = ch;
    // A tag adds no width and leaves previous alone, so kerning carries on across it.
    if (StepOverColorTag(text, length, tagsOn, i)) continue;
    bool forced = false;
    if (ch == L' ') {
      breakAt = i;
    } else if (ch == L'\n') {
      breakAt = i;
      forced = true;
    }
    runWidth += font.CharWidthKern(ch, previous);
    previous = ch;
    // A width equal to the limit still fits. A space that overflows is its own break, since
    // breakAt was set to it just above.
    if (forced || runWidth > width) {
      int32_t next = 0;
      if (breakAt >= 0) {
        out.mLines.push_back({lineStart, breakAt - lineStart});
        next = breakAt + 1;
        // After a wrap the spaces that follow are swallowed. After a line break they stay, as the
        // indentation of the new line.
        if (ch != L'\n') {
          while (next < length && text[static_cast<size_t>(next)] == L' ') ++next;
        }
      } else {
        // Even one character too wide for the line is taken, otherwise the loop would never
        // advance.
        if (i == lineStart) ++i;
        out.mLines.push_back({lineStart, i - lineStart});
        next = i;
      }
      lineStart = next;
      // Characters after the break are measured again as part of the new line, this time without
      // the indent.
      i = next;
      breakAt = -1;
      runWidth = 0;
      previous = 0;
    } else {
      ++i;
    }
  }
  if (lineStart < length) {
    out.mLines.push_back({lineStart, length - lineStart});
  } else {
    out.mEndsInBreak = lastExamined == L'\n';
  }
}

// Draws the wrapped lines downwards from y and returns the distance from y to the bottom of the
// last one. indentAndLastLineWidth goes in as the first line's indent and comes out as the last
// line's width.
int32_t Graphics::DrawWrappedStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x, float y,
                                               int32_t width, int32_t justification, int32_t lineSpacing,
                                               int32_t* widestLine, int32_t maxChars,
                                               int32_t* indentAndLastLineWidth, WrappedLines* kept) {
  Font* font = mState.mFont;
  if (font == nullptr) return 0;
  // Asked first: a font brings its metrics up to date before it answers,
  // and the line spacing and ascent below are among them.
  uint64_t metrics = 0;
  // The font is asked on the left of the &&, so its metrics are refreshed even when kept is null.
  const bool keepable = font->GetMetricsVersion(metrics) && kept != nullptr;
  const RgbaColor savedColor = mState.mColor;
  uint32_t packed = savedColor.ToArgb();
  // Opaque white packed is -1, which would mean "the current colour".
  if ((packed >> 24) == 0xFF) packed &= 0x00FFFFFFu;
  const int32_t tagColor = static_cast<int32_t>(packed);
  int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), 0x7FFFFFFF));
  if (maxChars >= 0) length = std::min(length, maxChars);
  if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();
  int64_t baseline = int64_t{font->GetAscent()} - font->GetAscentPadding();
  int32_t indent = indentAndLastLineWidth != nullptr ? *indentAndLastLineWidth : 0;
  int32_t widest = 0;

  // Lines kept from the last drawing while nothing they depend on changed;
  // a font that cannot say when its metrics change is broken afresh.
  WrappedLines fresh;
  WrappedLines& lines = keepable ? *kept : fresh;
  const bool tagsOn = mState.mWriteColoredString;
  if (!keepable || !kept->BrokenFor(text, metrics, width, length, indent, tagsOn)) {
    // Breaking clears the old lines, and their measured widths go with them.
    BreakWrappedLines(*font, text, length, width, indent, tagsOn, lines);
    if (keepable) {
      lines.mKnown = true;
      lines.mText = text;
      lines.mFontMetrics = metrics;
      lines.mWidth = width;
      lines.mLength = length;
      lines.mIndent = indent;
      lines.mTagsOn = tagsOn;
    }
  }

  for (WrappedLines::Line& line : lines.mLines) {
    float lineX = x + static_cast<float>(indent);
    int32_t lineJustification = justification;
    if (justification == 0 || justification == 1) {
      // Placed as the tagged string would place itself, by a width kept
      // with the line.
      if (!line.mMeasuredKnown) {
        // Nothing is drawn here, so the y of 0 has no effect.
        line.mMeasured = DrawColorTaggedStringTransformed(text, matrix, lineX, 0.0f, width, -1, false, line.mFirst,
                                                          line.mCount, tagColor);
        line.mMeasuredKnown = true;
      }
      const float spare = static_cast<float>(int64_t{width} - line.mMeasured);
      lineX += justification == 0 ? spare / 2 : spare;
      // The line is already placed; -1 keeps the drawing call from measuring and shifting it a
      // second time.
      lineJustification = -1;
    }
    // mState.mColor is not reset between lines, so a colour set by a tag on one line carries on
    // into the next.
    const int32_t lineWidth =
        DrawColorTaggedStringTransformed(text, matrix, lineX, y + static_cast<float>(baseline), width,
                                         lineJustification, true, line.mFirst, line.mCount, tagColor);
    widest = std::max(widest, lineWidth);
    if (indentAndLastLineWidth != nullptr) *indentAndLastLineWidth = lineWidth;
    baseline += lineSpacing;
    indent = 0;
  }
  if (lines.mEndsInBreak) {
    baseline += lineSpacing;
    if (indentAndLastLineWidth != nullptr) *indentAndLastLineWidth = 0;
  }
  mState.mColor = savedColor;
  if (widestLine != nullptr) *widestLine = widest;
  // The loop has stepped one line too far, hence the subtraction. With a first baseline of 8,
  // spacing 14, descent 3 and two lines, baseline ends at 36 and the result is 25, which is the
  // second baseline 22 plus 3.
  return ClampToInt(baseline + font->GetDescent() - lineSpacing);
}

}  // namespace Orvo
