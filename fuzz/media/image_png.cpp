// PNG decoding of arbitrary bytes through libpng: library errors must come
// back as null, never end the process.
#include <cstddef>
#include <cstdint>

#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageLib::SetMaxImagePixels(1u << 20);
  ImageLib::ImageMemorySource source(data, size);
  ImageLib::DecodePng(source);
  return 0;
}
