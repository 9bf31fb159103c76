#pragma once

// cTGAImage: uncompressed TGA files of 8 (colour-mapped or grey), 16, 24 and
// 32 bits per pixel, read at fixed offsets: an 18-byte header, a 256-entry
// colour map when the colour-map type is set, then the pixels.

#include <memory>

#include "render/image/files/ImageFile.h"
#include "render/image/files/ImageLib.h"

namespace Orvo {

class cTGAImage : public cFileImage {
 public:
  cTGAImage() = default;

  int Open(const std::string& path) override;
  int SetData(std::vector<uint8_t> data) override;
  int FreeData() override;
  int CopyIndices(const IntRect& source, const FileImageTarget& target) override;
  int CopyAlpha(const IntRect& source, const FileImageTarget& target, FileImageChannel alpha) override;
  int CopyColor(const IntRect& source, const FileImageTarget& target, FileImageChannel red, FileImageChannel green,
                FileImageChannel blue) override;
  void Dither(int redBits, int greenBits, int blueBits) override;
  bool HasBlackIndex() const override;

  int GetPixelDepth() const { return mPixelDepth; }
  bool IsTopDown() const { return (mDescriptor & 0x20) != 0; }

 private:
  struct Bgra {
    uint32_t b, g, r, a;
  };
  bool Valid() const { return !mData.empty(); }
  size_t PixelOffset() const;
  const uint8_t* FilePixel(int x, int y) const;  // y counts from the top of the picture
  Bgra ReadPixel(int x, int y) const;
  // Visits each destination pixel with the (averaged) source pixel it takes.
  template <typename Emit>
  int CopyRect(const IntRect& source, const FileImageTarget& target, Emit emit, bool average) const;

  uint8_t mPixelDepth = 0;
  uint8_t mColorMapType = 0;
  uint8_t mImageType = 0;
  uint8_t mDescriptor = 0;
  std::vector<uint8_t> mData;
};

}  // namespace Orvo

namespace ImageLib {

// The picture of a TGA file's bytes; null when they are not a readable TGA.
std::unique_ptr<Image> DecodeTga(std::vector<uint8_t> data);

}  // namespace ImageLib
