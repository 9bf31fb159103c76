#pragma once

// cFileImage: a reader of one image file held wholly in memory, which copies
// rectangles of the file's pixels into a caller's buffer of any channel
// layout. CreateFileImage picks the implementation by file name; TGA is the
// only one (render/image/files/TgaImage.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/image/Rect.h"

namespace Orvo {

// Where one channel goes inside a destination pixel.
struct FileImageChannel {
  int bits = 8;   // 1..8; the file's 8-bit value keeps its top bits
  int shift = 0;  // position of the lowest bit
};

// A rectangle of a caller's pixel buffer. Pixels are little-endian words of
// bytesPerPixel bytes (1 to 4); bits of a pixel that the copy does not
// write keep their value.
struct FileImageTarget {
  uint8_t* bits = nullptr;
  size_t size = 0;  // bytes in bits; a rectangle that does not fit is refused
  IntRect rect;
  int bytesPerPixel = 4;
  int pitch = 0;  // bytes from one row to the next
};

class cFileImage {
 public:
  virtual ~cFileImage() = default;

  // Reads the whole file through the file layer: 0, or 1 when it is missing,
  // empty or not readable. The base cannot read anything (-1).
  virtual int Open(const std::string& path);
  // Takes the file's bytes and reads the header: 0, or 1 when the file is
  // not readable.
  virtual int SetData(std::vector<uint8_t> data);
  virtual int FreeData();
  // One byte per destination pixel: the colour-map index.
  virtual int CopyIndices(const IntRect& source, const FileImageTarget& target);
  virtual int CopyAlpha(const IntRect& source, const FileImageTarget& target, FileImageChannel alpha);
  // A destination rectangle smaller than the source averages each block of
  // source pixels that maps onto one destination pixel.
  virtual int CopyColor(const IntRect& source, const FileImageTarget& target, FileImageChannel red,
                        FileImageChannel green, FileImageChannel blue);
  // Error diffusion in place down to the given bits per channel.
  virtual void Dither(int redBits, int greenBits, int blueBits);
  // Whether some pixel's colour-map entry is black.
  virtual bool HasBlackIndex() const;

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }

 protected:
  int mWidth = 0;
  int mHeight = 0;
};

// A reader for a path that contains ".tga" (any letter case); null for any
// other name and for paths longer than 259 characters.
std::unique_ptr<cFileImage> CreateFileImage(const std::string& path);

}  // namespace Orvo
