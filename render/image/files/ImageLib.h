#pragma once

// The image-file layer: turns a file name into a picture of 32-bit ARGB
// pixels and writes pictures back out as PNG or JPEG.
//
// Reading goes through the pak-aware file layer, so a picture may come from
// the archive or from a loose file. ReadImage tries the formats in a fixed
// order on the base name and can merge a separate "_" alpha file. Every
// reader returns null on any failure; the writers return false.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// A decoded picture: width x height words 0xAARRGGBB, rows top to bottom.
// The fields are public because the screenshot code points mBits at a buffer
// it owns and clears the pointer again before the destructor runs.
class Image {
 public:
  Image() = default;
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // A zero-filled picture, or null when the size is not positive, is above
  // the readers' limit or cannot be allocated. Its array holds one spare
  // word past the last pixel, so a memory image can take it over whole.
  static std::unique_ptr<Image> Create(int width, int height);
  // The same with the pixels left as allocated: for readers that write
  // every pixel before they return the picture.
  static std::unique_ptr<Image> CreateForOverwrite(int width, int height);

  // Hands over the array (width x height words and the spare one) and
  // leaves the picture empty. Only for pictures made by Create.
  std::unique_ptr<uint32_t[]> ReleaseBits();

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  uint32_t* GetBits() { return mBits; }
  const uint32_t* GetBits() const { return mBits; }

  int mWidth = 0;
  int mHeight = 0;
  uint32_t* mBits = nullptr;  // new[]-allocated, freed by the destructor
};

// 0xRRGGBB given to the pixels of a picture that exists only as its "_"
// alpha file. The resource manager sets it around one load.
extern std::atomic<uint32_t> gAlphaImageColor;

// Tries ".png", ".tga", ".jpg", ".gif", ".j2k", ".jp2" on the base name (some
// only for a matching or absent extension); with mergeAlpha also reads the
// "_" file beside it and takes its blue byte as alpha.
std::unique_ptr<Image> ReadImage(const std::string& path, bool mergeAlpha);
// The two pictures ReadImage(path, true) merges, each null when missing: the
// colour picture and the "_" alpha picture.
void ReadImageFiles(const std::string& path, std::unique_ptr<Image>& colour, std::unique_ptr<Image>& alpha);

std::unique_ptr<Image> ReadPngImage(const std::string& path);
std::unique_ptr<Image> ReadTgaImage(const std::string& path);
std::unique_ptr<Image> ReadJpegImage(const std::string& path);
std::unique_ptr<Image> ReadGifImage(const std::string& path);
std::unique_ptr<Image> ReadJpeg2000Image(const std::string& path);

// Writers make plain files (never archive entries); game paths with
// backslashes are fine.
// 8-bit RGBA, not interlaced. A partly written file stays on disk on failure.
bool WritePngFile(const std::string& path, const Image& image);
// Baseline RGB at quality 80; alpha is dropped.
bool WriteJpegFile(const std::string& path, const Image& image);

// JPEG 2000 decoding is switched on by the application at start-up and off
// at shut-down; while it is off ReadJpeg2000Image gives null.
bool LoadJpeg2000Codec();
void FreeJpeg2000Codec();
bool IsJpeg2000CodecLoaded();

}  // namespace ImageLib
