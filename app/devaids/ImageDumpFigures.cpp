/*
 * Works out what an image's buffers take in memory and formats such figures as text.
 * MeasureImageMemory computes sizes from the image's dimensions and from which buffers exist,
 * leaving texture sizes to the supplied reader. BuildVideoStatsText instead takes texture figures
 * already collected and groups them by format. Both kinds of report share TextureFormatName and
 * NumberWithCommas.
 */
#include "app/devaids/ImageDumpFigures.h"

#include <map>

#include "core/util/StringUtils.h"
#include "render/display/DDImage.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

ImageMemoryFigures MeasureImageMemory(const MemoryImage& image, const TextureFigureReader& textures) {
  // Widened before the multiplication, so a large picture cannot overflow 32 bits.
  const int64_t pixels = static_cast<int64_t>(image.GetWidth()) * image.GetHeight();
  ImageMemoryFigures f;
  if (image.PeekBits() != nullptr) f.mBits = 4 * pixels;
  const bool palettised = image.GetPalette() != nullptr;
  // One byte per pixel for the indices plus 1024 for the palette: a 100 x 50 image counts 6024.
  if (palettised) f.mPalette = pixels + 1024;
  const auto* display = dynamic_cast<const DDImage*>(&image);
  if (display != nullptr && display->PeekSurface() != nullptr) f.mSurface = 4 * pixels;
  if (image.GetTextureData() != nullptr) {
    // Set apart from the byte count, so a texture still shows when no reader is given; its figures
    // then stay 0.
    f.mHasTexture = true;
    if (textures) f.mTexture = textures(image);
  }
  if (image.HasNativeAlphaData()) f.mNativeAlpha = palettised ? 1024 : 4 * pixels;
  if (image.HasRLAlphaData()) f.mRLAlpha = pixels;
  if (image.HasRLAdditiveData()) f.mRLAdditive = pixels;
  return f;
}

const char* TextureFormatName(int32_t format) {
  switch (format) {
    case 1: return "A8R8G8B8";
    case 2: return "A4R4G4B4";
    case 4: return "R5G6B5";
    case 8: return "Palette8";
    default: return "";
  }
}

std::string NumberWithCommas(int64_t value) {
  if (value < 0) return std::string();
  const std::string digits = std::to_string(value);
  std::string result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: in 1234567 before i = 1 (six
    // left) and i = 4 (three left). The test on i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) result.push_back(',');
    result.push_back(digits[i]);
  }
  return result;
}

std::string BuildVideoStatsText(const VideoStatsInput& in) {
  struct FormatTotal {
    int32_t mCount = 0;
    int64_t mBytes = 0;
  };
  std::map<int32_t, FormatTotal> byFormat;
  int64_t textureTotal = 0;
  for (const TextureFigures& t : in.mTextures) {
    FormatTotal& entry = byFormat[t.mFormat];
    ++entry.mCount;
    entry.mBytes += t.mBytes;
    // Counts every format, also those without a line of their own below, so the lines can add up
    // to less than this total.
    textureTotal += t.mBytes;
  }
  const char* support = in.mRecommended ? "Recommended" : (in.mSupported ? "Supported" : "Unsupported");
  std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", in.mAccelerated ? "On" : "Off",
                                  support);
  text += FormatString("Num Images: %d\r\n", in.mImageCount);
  text += FormatString("Num Sounds: %d\r\n", in.mSoundCount);
  const uint32_t used = in.mVideoMemoryTotal - in.mVideoMemoryFree;  // as the device reports, unsigned
  text += FormatString("Video Memory: %s/%s KB\r\n", NumberWithCommas(used / 1024u),
                       NumberWithCommas(in.mVideoMemoryTotal / 1024u));
  text += FormatString("Texture Memory: %s KB\r\n", NumberWithCommas(textureTotal / 1024));
  for (const int32_t format : {1, 2, 4, 8}) {
    const FormatTotal entry = byFormat.count(format) ? byFormat[format] : FormatTotal{};
    text += FormatString("%s: %d - %s KB\r\n", TextureFormatName(format), entry.mCount,
                         NumberWithCommas(entry.mBytes / 1024));
  }
  return text;
}

}  // namespace Orvo
