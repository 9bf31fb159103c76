#pragma once

// The lines a word-wrapped text breaks into, kept by a caller that draws the
// same text every frame (a scene's text object): breaking measures every
// character, drawing the kept lines measures only what it draws. The lines
// stay valid while the text, the font's metrics, the width, the character
// limit, the first line's indent and the colour-tag setting stay the same.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

class Font;

struct WrappedLines {
  struct Line {
    int32_t mFirst = 0;
    int32_t mCount = 0;
    // Its width, once measured for centring or aligning right.
    bool mMeasuredKnown = false;
    int32_t mMeasured = 0;
  };
  std::vector<Line> mLines;
  // The text ends in a line break after its last line: one more empty line.
  bool mEndsInBreak = false;

  // What the lines were broken for.
  bool mKnown = false;
  std::wstring mText;
  uint64_t mFontMetrics = 0;
  int32_t mWidth = 0;
  int32_t mLength = 0;
  int32_t mIndent = 0;
  bool mTagsOn = false;

  bool BrokenFor(const std::wstring& text, uint64_t fontMetrics, int32_t width, int32_t length, int32_t indent,
                 bool tagsOn) const {
    return mKnown && mFontMetrics == fontMetrics && mWidth == width && mLength == length && mIndent == indent &&
           mTagsOn == tagsOn && mText == text;
  }
};

// Breaks text[0, length) into lines no wider than width (the first line
// starting at indent), at spaces and line breaks, where a word wider than
// the width is cut.
void BreakWrappedLines(Font& font, const std::wstring& text, int32_t length, int32_t width, int32_t indent,
                       bool tagsOn, WrappedLines& out);

}  // namespace Orvo
