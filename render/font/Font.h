#pragma once

// The interface of every font: metrics and the operations that measure and
// draw wide strings through a Graphics. ImageFont (bitmap fonts from
// descriptors) and SysFont (installed fonts) derive from it.

#include <cstdint>
#include <string>

#include "render/graphics/GraphicsArithmetic.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"

namespace Orvo {

class Graphics;

class Font {
 public:
  Font() = default;
  Font(const Font& other) = default;
  Font& operator=(const Font&) = delete;
  virtual ~Font();

  virtual int32_t GetAscent() { return mAscent; }
  virtual int32_t GetAscentPadding() { return mAscentPadding; }
  virtual int32_t GetDescent() { return WrapSub(mHeight, mAscent); }
  virtual int32_t GetHeight() { return mHeight; }
  virtual int32_t GetLineSpacingOffset() { return mLineSpacingOffset; }
  virtual int32_t GetLineSpacing() { return WrapAdd(mHeight, mLineSpacingOffset); }

  virtual int32_t StringWidth(const std::wstring& text);
  virtual int32_t CharWidth(wchar_t ch);
  // The base ignores the previous character (no kerning).
  virtual int32_t CharWidthKern(wchar_t ch, wchar_t previous);
  // x and y are untranslated; y is the baseline.
  virtual void DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                          const IntRect& clip);
  // A heap copy; the caller deletes it.
  virtual Font* Duplicate() = 0;
  // A number that changes whenever the widths it measures may change (and
  // differs between fonts), so measurements can be kept; false: the font
  // cannot say, and nothing it measures may be kept.
  virtual bool GetMetricsVersion(uint64_t& out) {
    out = 0;
    return false;
  }

 protected:
  int32_t mAscent = 0;
  int32_t mAscentPadding = 0;
  int32_t mHeight = 0;
  int32_t mLineSpacingOffset = 0;
};

}  // namespace Orvo
