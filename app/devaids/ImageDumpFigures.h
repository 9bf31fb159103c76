#pragma once

// What each live image costs in memory, buffer by buffer, for the image dump
// and the video statistics box. Figures are 64-bit so that sums over many
// large images cannot wrap.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvo {

class MemoryImage;

// What the 3D path's texture grid of an image holds: its format (1
// A8R8G8B8, 2 A4R4G4B4, 4 R5G6B5, 8 Palette8, anything else unnamed) and the
// bytes of its textures.
struct TextureFigures {
  int32_t mFormat = 0;
  int64_t mBytes = 0;
};
// Reads the figures of an image's texture grid (called only for images that
// hold one); the application supplies it, tests fake it.
using TextureFigureReader = std::function<TextureFigures(const MemoryImage&)>;

struct ImageMemoryFigures {
  int64_t mBits = 0;         // ARGB words
  int64_t mPalette = 0;      // index plane and palette
  int64_t mSurface = 0;      // the display surface of a DDImage
  bool mHasTexture = false;  // 3D texture data, even of 0 bytes
  TextureFigures mTexture;
  int64_t mNativeAlpha = 0;
  int64_t mRLAlpha = 0;
  int64_t mRLAdditive = 0;

  int64_t Total() const { return mBits + mPalette + mSurface + mTexture.mBytes + mNativeAlpha + mRLAlpha + mRLAdditive; }
};

ImageMemoryFigures MeasureImageMemory(const MemoryImage& image, const TextureFigureReader& textures);

// "A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8", or "" for another format.
const char* TextureFormatName(int32_t format);

// "1,234,567", as FormatNumberWithCommas writes numbers that fit in an int.
std::string NumberWithCommas(int64_t value);

// The inputs of the "Video Stats" box.
struct VideoStatsInput {
  bool mAccelerated = false;  // 3D mode on
  bool mRecommended = false;
  bool mSupported = false;
  int32_t mImageCount = 0;
  int32_t mSoundCount = 0;
  uint32_t mVideoMemoryTotal = 0;
  uint32_t mVideoMemoryFree = 0;
  std::vector<TextureFigures> mTextures;  // one per image holding 3D texture data
};

// The box's text, lines ending in "\r\n".
std::string BuildVideoStatsText(const VideoStatsInput& input);

}  // namespace Orvo
