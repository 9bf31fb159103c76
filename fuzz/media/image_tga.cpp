// TGA decoding of arbitrary bytes, including the copy paths of the file image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/TgaImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageLib::SetMaxImagePixels(1u << 20);
  std::vector<uint8_t> bytes(data, data + size);
  ImageLib::DecodeTga(bytes);

  // Shrinking copies and dithering walk the same data in other ways.
  Orvo::cTGAImage tga;
  if (tga.SetData(std::move(bytes)) != 0) return 0;
  const int w = tga.GetWidth();
  const int h = tga.GetHeight();
  const int dw = (w + 2) / 3;
  const int dh = (h + 1) / 2;
  std::vector<uint8_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 2);
  Orvo::FileImageTarget target;
  target.bits = out.data();
  target.size = out.size();
  target.rect = Orvo::IntRect(0, 0, dw, dh);
  target.bytesPerPixel = 2;
  target.pitch = dw * 2;
  tga.CopyColor(Orvo::IntRect(0, 0, w, h), target, {5, 11}, {6, 5}, {5, 0});
  tga.CopyAlpha(Orvo::IntRect(0, 0, w, h), target, {4, 12});
  tga.Dither(5, 6, 5);
  tga.HasBlackIndex();
  return 0;
}
