#pragma once

// Installed fonts through FreeType and fontconfig, in place of the Windows
// font mapper and GDI text. A face is asked for by family name and pixel
// height (the em height, as a negative GDI character height asks for); the
// result gives metrics, text widths and antialiased coverage.
//
// The same request gives the same face and the same pixels on every machine
// with the same font files: the families the game names ("Arial", "Arial
// Unicode MS", "Tahoma" and their kin) are pinned to Liberation fonts, any
// other installed family is taken as it is, and an unknown family falls back
// to Liberation Sans, then DejaVu Sans. fontconfig's substitution rules are
// not consulted, so a machine's font configuration cannot change the choice.
//
// Text is drawn one code unit per glyph, with hinted whole-pixel advances
// and no kerning, as GDI's plain text output does.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct SystemFontRequest {
  std::string family;
  int32_t pixelHeight = 16;  // em height in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class SystemFontFace {
 public:
  // Null when no font file at all can be opened.
  static std::unique_ptr<SystemFontFace> Open(const SystemFontRequest& request);
  ~SystemFontFace();
  SystemFontFace(const SystemFontFace&) = delete;
  SystemFontFace& operator=(const SystemFontFace&) = delete;

  // Above the baseline, and ascent plus descent, in whole pixels.
  int32_t GetAscent() const { return ascent_; }
  int32_t GetHeight() const { return height_; }
  // The file and family the request resolved to.
  const std::string& GetFilePath() const { return filePath_; }
  const std::string& GetFamily() const { return family_; }
  const SystemFontRequest& GetRequest() const { return request_; }

  // The advance of the text in pixels.
  int32_t MeasureText(const std::wstring& text);
  // Adds the text's coverage (0..255, saturating) into a width x height
  // buffer, the top of the text cell at (x, y) (the baseline lies ascent
  // below it). Parts outside the buffer are cut off.
  void RenderCoverage(const std::wstring& text, int32_t x, int32_t y, uint8_t* coverage, int32_t width,
                      int32_t height, int32_t pitch);

 private:
  struct FaceHandle;
  SystemFontFace() = default;

  std::unique_ptr<FaceHandle> face_;
  SystemFontRequest request_;
  std::string filePath_;
  std::string family_;
  int32_t ascent_ = 0;
  int32_t height_ = 0;
  bool synthBold_ = false;
  bool synthItalic_ = false;
};

// The font file a request resolves to (empty when none), for diagnostics
// and tests.
std::string ResolveSystemFontFile(const SystemFontRequest& request);

}  // namespace platform
