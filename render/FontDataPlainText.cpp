// Strip fonts: a glyph image with every glyph side by side and a text file of
// widths beside it.

#include <cstdio>

#include "platform/Paths.h"
#include "render/FontData.h"
#include "render/GraphicsArithmetic.h"
#include "render/Image.h"

namespace Orvo {

// Works once: a loaded font returns false untouched. A width file that cannot be opened also
// returns false, with the layer and its image already added and mLoaded still unset.
bool FontData::LoadPlainText(Image* image, const std::string& widthFilePath) {
  if (mLoaded) return false;
  mLayers.emplace_back(this);
  FontLayerSpec& layer = mLayers.back();
  layer.mImage.AssignUnshared(image);
  const int32_t imageHeight = image != nullptr ? image->GetHeight() : 0;
  layer.mDefaultHeight = imageHeight;
  layer.mAscent = imageHeight;
  mLayerIndex[std::wstring()] = &layer;

  FILE* file = std::fopen(platform::ToNativePath(widthFilePath).c_str(), "r");
  if (file == nullptr) return false;
  int spaceWidth = 0;
  int ascent = 0;
  // Without both header numbers no glyph is read, yet the font still counts as loaded, with the
  // image height as its ascent.
  if (std::fscanf(file, "%d%d", &spaceWidth, &ascent) == 2) {
    layer.mAscent = ascent;
    layer.mGlyphs[L' '].mWidth = spaceWidth;
    mCharMap[L' '] = L' ';
    int32_t x = 0;
    char glyph[2] = {};
    int width = 0;
    // "%1s" skips blanks, so the space cannot be listed here and takes its width from the header.
    // Widths 10 and 8 give rectangles starting at x 0 and 10.
    while (std::fscanf(file, "%1s%d", glyph, &width) == 2) {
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
  // A letter without a width borrows the other case's glyph. Both loops test glyph records, not
  // the map, so a letter missing in both cases stays unmapped.
  for (wchar_t upper = L'A'; upper <= L'Z'; ++upper) {
    const wchar_t lower = static_cast<wchar_t>(upper - L'A' + L'a');
    if (!hasWidth(upper) && hasWidth(lower)) mCharMap[upper] = lower;
  }
  for (wchar_t lower = L'a'; lower <= L'z'; ++lower) {
    const wchar_t upper = static_cast<wchar_t>(lower - L'a' + L'A');
    if (!hasWidth(lower) && hasWidth(upper)) mCharMap[lower] = upper;
  }
  mLoaded = true;
  std::fclose(file);
  return true;
}

}  // namespace Orvo
