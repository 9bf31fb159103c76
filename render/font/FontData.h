#pragma once

// The shared description of a bitmap font, read from a font descriptor: a
// list of layers, each a set of glyphs cut from one image with its own
// metrics, colours, draw mode and conditions (point-size range, required and
// excluded tags); a character map; the default point size. ImageFont holds a
// counted reference; copies of a font share it.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/descriptor/DescParser.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/SharedImage.h"

namespace Orvo {

class FontServices;
class Image;

struct GlyphRecord {
  IntRect mImageRect;
  int32_t mOffsetX = 0;
  int32_t mOffsetY = 0;
  std::map<wchar_t, int32_t> mKerningOffsets;  // by the following character
  int32_t mWidth = 0;
  int32_t mOrder = 0;

  int32_t GetKerningOffset(wchar_t next) const {
    auto found = mKerningOffsets.find(next);
    return found == mKerningOffsets.end() ? 0 : found->second;
  }
};

class FontData;

struct FontLayerSpec {
  explicit FontLayerSpec(FontData* owner) : mOwner(owner) {}
  // Copies every field; the image becomes another reference to the same one.
  FontLayerSpec(const FontLayerSpec& other);
  FontLayerSpec& operator=(const FontLayerSpec&) = delete;

  // A glyph that has no record reads as all zero.
  const GlyphRecord* FindGlyph(wchar_t ch) const {
    auto found = mGlyphs.find(ch);
    return found == mGlyphs.end() ? nullptr : &found->second;
  }

  FontData* mOwner;  // not owned
  std::wstring mName;  // upper case; empty for a layer whose name was taken
  std::vector<std::wstring> mRequiredTags;  // upper case
  std::vector<std::wstring> mExcludedTags;  // upper case
  std::map<wchar_t, GlyphRecord> mGlyphs;
  RgbaColor mColorMult = RgbaColor(255, 255, 255, 255);
  RgbaColor mColorAdd = RgbaColor(0, 0, 0, 0);
  SharedImageHandle mImage;
  int32_t mDrawMode = -1;  // -1 keeps the caller's
  int32_t mOffsetX = 0;
  int32_t mOffsetY = 0;
  int32_t mSpacing = 0;
  int32_t mMinPointSize = -1;
  int32_t mMaxPointSize = -1;
  int32_t mPointSize = 0;  // 0: unscaled
  int32_t mAscent = 0;
  int32_t mAscentPadding = 0;
  int32_t mHeight = 0;  // 0: the image-map height stands in
  int32_t mDefaultHeight = 0;  // the image-map height
  int32_t mLineSpacingOffset = 0;
  int32_t mBaseOrder = 0;
};

class FontData : public DescParser {
 public:
  FontData();
  ~FontData() override;

  void Retain() { ++mRefCount; }
  // Deletes the data when this was the last reference.
  void Release();

  // False at once when already loaded; otherwise reads the descriptor,
  // keeps its success as the loaded flag and returns true.
  bool Load(const std::string& path, FontServices* services);
  // One layer from a glyph strip image and a plain-text width file: the
  // space width and the ascent, then pairs of a character and its width.
  // The image is not owned. False when already loaded or the file is missing.
  bool LoadPlainText(Image* image, const std::string& widthFilePath);

  // The mapped character, or 0 for a character the descriptor never named.
  wchar_t MapChar(wchar_t ch) const;
  // A single value naming a layer (any case). Reports "Undefined Layer".
  bool FindLayer(const DataElement* value, FontLayerSpec** layer);

  // Shows prefix, text, line and statement through the services; returns false.
  bool ReportError(const std::string& text);
  bool Error(const std::string& text) override { return ReportError(text); }
  bool HandleCommand(const ListDataElement& params) override;

  bool IsLoaded() const { return mLoaded; }
  int32_t GetRefCount() const { return mRefCount; }
  FontServices* GetServices() const { return mServices; }
  int32_t GetDefaultPointSize() const { return mDefaultPointSize; }
  const std::map<wchar_t, wchar_t>& GetCharMap() const { return mCharMap; }
  const std::list<FontLayerSpec>& GetLayers() const { return mLayers; }
  const std::string& GetPath() const { return mPath; }
  // Every report, complete, also when no services show it.
  const std::vector<std::string>& GetReports() const { return mReports; }

  // ---- used by the command handlers ----
  // Stores a define: a list resolved now, a define name's value, or the value.
  bool DefineValue(const std::wstring& upperName, const DataElement* value);
  void StoreDefine(const std::wstring& upperName, std::unique_ptr<DataElement> value);
  // Appends a new layer (a copy of source when given) and indexes it; a name
  // that is taken is reported and the layer stays without one.
  void AddLayer(const std::wstring& name, const FontLayerSpec* source);
  void MapCharTo(wchar_t from, wchar_t to) { mCharMap[from] = to; }
  void SetDefaultPointSize(int32_t size) { mDefaultPointSize = size; }

 private:
  FontData(const FontData&) = delete;

  bool mLoaded = false;
  int32_t mRefCount = 0;
  FontServices* mServices = nullptr;  // not owned
  int32_t mDefaultPointSize = 0;
  std::map<wchar_t, wchar_t> mCharMap;
  std::list<FontLayerSpec> mLayers;  // a list, so the index stays valid
  std::map<std::wstring, FontLayerSpec*> mLayerIndex;
  std::string mPath;
  std::string mErrorPrefix;
  std::vector<std::string> mReports;
};

}  // namespace Orvo
