// JPEG 2000 decoding of arbitrary bytes through OpenJPEG, code streams and
// JP2 files alike.
#include <cstddef>
#include <cstdint>

#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/Jpeg2000File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageLib::SetMaxImagePixels(1u << 20);
  ImageLib::LoadJpeg2000Codec();
  ImageLib::DecodeJpeg2000(data, size);
  return 0;
}
