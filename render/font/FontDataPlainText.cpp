// Strip fonts: a glyph image with every glyph side by side and a text file of
// widths beside it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/pak/PakWholeFile.h"
#include "render/font/FontData.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/image/Image.h"

namespace Orvo {

bool FontData::LoadPlainText(Image* image, const std::string& widthFilePath) {
  if (mLoaded) return false;
  mLayers.emplace_back(this);
  FontLayerSpec& layer = mLayers.back();
  layer.mImage.AssignUnshared(image);
  const int32_t imageHeight = image != nullptr ? image->GetHeight() : 0;
  layer.mDefaultHeight = imageHeight;
  layer.mAscent = imageHeight;
  mLayerIndex[std::wstring()] = &layer;

  // Read through the file layer, so a width file inside an archive is found
  // like the glyph image beside it.
  unsigned char* bytes = nullptr;
  const size_t size = ReadWholeFile(widthFilePath.c_str(), &bytes);
  if (bytes == nullptr && !FileExists(widthFilePath.c_str())) return false;
  const std::string text = bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
  std::free(bytes);
  const char* at = text.c_str();
  int spaceWidth = 0;
  int ascent = 0;
  int used = 0;
  if (std::sscanf(at, "%d%d%n", &spaceWidth, &ascent, &used) == 2) {
    at += used;
    layer.mAscent = ascent;
    layer.mGlyphs[L' '].mWidth = spaceWidth;
    mCharMap[L' '] = L' ';
    int32_t x = 0;
    char glyph[2] = {};
    int width = 0;
    while (std::sscanf(at, "%1s%d%n", glyph, &width, &used) == 2) {
      at += used;
      const wchar_t ch = static_cast<wchar_t>(static_cast<unsigned char>(glyph[0]));
      GlyphRecord& record = layer.mGlyphs[ch];
      record.mImageRect = IntRect(x, 0, width, imageHeight);
      record.mWidth = width;
      // Registered, or the character map would hide the glyph.
      mCharMap[ch] = ch;
      x = WrapAdd(x, width);
    }
  }
  auto hasWidth = [&](wchar_t ch) {
    const GlyphRecord* glyph = layer.FindGlyph(ch);
    return glyph != nullptr && glyph->mWidth != 0;
  };
  for (wchar_t upper = L'A'; upper <= L'Z'; ++upper) {
    const wchar_t lower = static_cast<wchar_t>(upper - L'A' + L'a');
    if (!hasWidth(upper) && hasWidth(lower)) mCharMap[upper] = lower;
  }
  for (wchar_t lower = L'a'; lower <= L'z'; ++lower) {
    const wchar_t upper = static_cast<wchar_t>(lower - L'a' + L'A');
    if (!hasWidth(lower) && hasWidth(upper)) mCharMap[lower] = upper;
  }
  mLoaded = true;
  return true;
}

}  // namespace Orvo
