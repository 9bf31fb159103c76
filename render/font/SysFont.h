#pragma once

// A font made from an installed font (the platform's FreeType layer). Text is
// measured by the face and drawn by rendering the string twice off screen,
// over white and over black, and recovering the antialiased coverage as alpha
// from the pair; the result is drawn as an image, so the Graphics clip,
// draw mode and colourising apply.

#include <cstdint>
#include <memory>
#include <string>

#include "render/font/Font.h"

namespace platform {
class SystemFontFace;
}

namespace Orvo {

class FontServices;
class MemoryImage;

class SysFont : public Font {
 public:
  // Points at a fixed 96 pixels per inch.
  SysFont(const std::string& faceName, int32_t pointSize, bool bold, bool italic, bool underline);
  // Points at the screen's pixels per inch (the services'; 96 without them). The
  // character set is kept for the record: faces are Unicode.
  SysFont(FontServices* services, const std::string& faceName, int32_t pointSize, int32_t charSet);
  // Shadow and double strike start false in the copy.
  SysFont(const SysFont& other);
  ~SysFont() override;

  int32_t StringWidth(const std::wstring& text) override;
  void DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                  const IntRect& clip) override;
  Font* Duplicate() override;

  // The text as it would be drawn, into a new image of StringWidth x height
  // (null for empty text or no face). Exposed for tests and tools.
  std::unique_ptr<MemoryImage> RenderText(const std::wstring& text, const RgbaColor& color);

  void SetShadow(bool on) { mShadow = on; }
  bool GetShadow() const { return mShadow; }
  void SetDoubleStrike(bool on) { mDoubleStrike = on; }
  bool GetDoubleStrike() const { return mDoubleStrike; }
  // The character height asked of the face (points converted to pixels).
  int32_t GetPixelHeight() const { return mPixelHeight; }
  // The font file in use, or empty when none could be opened.
  std::string GetFontFile() const;

  // points x pixelsPerInch / 72, rounded half away from zero.
  static int32_t PointsToPixels(int32_t points, int32_t pixelsPerInch);

 private:
  void Open(const std::string& faceName, bool bold, bool italic, bool underline);

  std::unique_ptr<platform::SystemFontFace> mFace;
  FontServices* mServices = nullptr;  // not owned
  int32_t mPixelHeight = 0;
  bool mShadow = false;
  bool mDoubleStrike = false;
};

}  // namespace Orvo
