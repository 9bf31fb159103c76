#pragma once

// The bitmap font that all game text uses. Glyphs are rectangles of one or
// more layer images described by a font descriptor (FontData) or by a plain
// width file beside a glyph strip. Layers (shadow, outline, face...) stack
// with their own offsets, colours, draw mode and draw order; which are active
// depends on the point size and on tags. Scaled layers are rendered once per
// rebuild into an image of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/CriticalSection.h"
#include "render/font/Font.h"
#include "render/font/FontData.h"

namespace Orvo {

class FontServices;
class MemoryImage;

// One layer chosen for the current point size, scale and tags.
struct ActiveFontLayer {
  ActiveFontLayer() = default;
  // An owned scaled image is copied.
  ActiveFontLayer(const ActiveFontLayer& other);
  ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
  virtual ~ActiveFontLayer();

  const FontLayerSpec* mSpec = nullptr;  // not owned
  Image* mImage = nullptr;
  bool mOwnsImage = false;
  // Where each glyph lies in mImage; kept per font so fonts sharing data but
  // differing in size do not disturb each other.
  std::map<wchar_t, IntRect> mScaledRects;

  const IntRect* FindScaledRect(wchar_t ch) const {
    auto found = mScaledRects.find(ch);
    return found == mScaledRects.end() ? nullptr : &found->second;
  }
};

// Held for every layered string drawn: the command pool below is shared.
extern platform::CriticalSection gFontRenderLock;

// The folder that "loc\" and "loc/" at the start of a descriptor path stand
// for (ends with a separator); set by the front end.
void SetFontLanguageFolder(const std::string& folder);
std::string GetFontLanguageFolder();

class ImageFont : public Font {
 public:
  ImageFont(FontServices* services, const std::string& descriptorPath);
  // A one-layer font from a glyph strip (not owned) and its width file.
  ImageFont(Image* stripImage, const std::string& widthFilePath);
  ImageFont(const ImageFont& other);
  ~ImageFont() override;

  int32_t StringWidth(const std::wstring& text) override;
  int32_t CharWidth(wchar_t ch) override;
  int32_t CharWidthKern(wchar_t ch, wchar_t previous) override;
  void DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                  const IntRect& clip) override;
  Font* Duplicate() override;
  bool GetMetricsVersion(uint64_t& out) override;

  virtual void BuildActiveLayers();
  // Draws by draw order across the whole string. The rectangle list receives
  // each queued glyph's destination; the width is the pen's advance.
  virtual void DrawStringLayered(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                                 const IntRect& clip, std::vector<IntRect>* glyphRects, int32_t* drawnWidth);
  virtual void SetPointSize(int32_t pointSize);
  virtual int32_t GetPointSize();
  virtual void SetScale(double scale);
  virtual int32_t GetDefaultPointSize();
  virtual bool AddTag(const std::wstring& tag);
  virtual bool RemoveTag(const std::wstring& tag);
  virtual bool HasTag(const std::wstring& tag);
  virtual std::wstring GetDefine(const std::wstring& name);
  virtual void Prepare();

  FontData* GetFontData() const { return mFontData; }
  bool IsLoaded() const { return mFontData->IsLoaded(); }
  double GetScale() const { return mScale; }
  const std::vector<std::unique_ptr<ActiveFontLayer>>& GetActiveLayers() const { return mActiveLayers; }

 private:
  // The ratio of a layer's glyphs to their image: scale, times point size
  // over the layer's point size when it has one.
  double LayerRatio(const FontLayerSpec& layer) const;

  FontData* mFontData;  // one reference held
  int32_t mPointSize = 0;
  std::vector<std::wstring> mTags;  // upper case
  bool mLayersUpToDate = false;
  uint64_t mMetricsVersion = 0;
  std::vector<std::unique_ptr<ActiveFontLayer>> mActiveLayers;
  double mScale = 1.0;
};

}  // namespace Orvo
