#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/image/RgbaColor.h"

namespace Orvo {

// Colour tags in displayed text: '^', six characters, '^'. Six hexadecimal
// digits RRGGBB give a colour (any other character counts as 0); "oldclr"
// gives the previous colour; any other word starting with 'o' gives black.
// The caller has checked that the eight characters from the caret exist.
uint32_t ReadColorTag(const std::wstring& text, size_t caret, uint32_t previousColor);

// The colour of a tag's 0xRRGGBB value, keeping the given alpha.
inline RgbaColor ColorFromTag(uint32_t value, int32_t alpha) {
  return RgbaColor(static_cast<int32_t>((value >> 16) & 0xFF), static_cast<int32_t>((value >> 8) & 0xFF),
                   static_cast<int32_t>(value & 0xFF), alpha);
}

// The wrapping walks, which measure character by character, at text[i]: a
// tag is skipped whole (true: go on at the character after it); "^^" is
// measured as one caret (i moves to the second one, false).
inline bool StepOverColorTag(const std::wstring& text, int32_t length, bool tagsOn, int32_t& i) {
  if (!tagsOn || text[static_cast<size_t>(i)] != L'^' || i + 1 >= length) return false;
  if (text[static_cast<size_t>(i) + 1] == L'^') {
    ++i;
    return false;
  }
  i = static_cast<int32_t>(std::min<int64_t>(int64_t{i} + 8, length));
  return true;
}

// The span [first, end) of text[start, start + length), a negative length
// meaning to the end, limited to the text.
void TaggedSpanBounds(const std::wstring& text, int32_t start, int32_t length, size_t* first, size_t* end);

// Walks text[start, start + length) as runs of plain text between colour
// tags ("^^" stands for one caret; a cut-off tag ends the span). For every
// run, onRun(run, offset) gets the run and its offset from the span's start;
// after each run that a tag ends, onColor(value) gets the tag's colour.
// Returns the width of the whole span as measure(run) sums it.
template <typename Measure, typename OnRun, typename OnColor>
int64_t WalkColorTaggedRuns(const std::wstring& text, int32_t start, int32_t length, bool tagsOn,
                            uint32_t previousColor, Measure measure, OnRun onRun, OnColor onColor) {
  size_t i = 0;
  size_t end = 0;
  TaggedSpanBounds(text, start, length, &i, &end);
  std::wstring run;
  int64_t offset = 0;
  while (i < end) {
    const wchar_t ch = text[i];
    if (ch == L'^' && tagsOn) {
      if (i + 1 < end && text[i + 1] == L'^') {
        run += L'^';
        i += 2;
        continue;
      }
      if (i + 8 > end) break;
      const uint32_t value = ReadColorTag(text, i, previousColor);
      onRun(run, offset);
      onColor(value);
      offset += measure(run);
      run.clear();
      i += 8;
      continue;
    }
    run += ch;
    ++i;
  }
  onRun(run, offset);
  return offset + measure(run);
}

}  // namespace Orvo
