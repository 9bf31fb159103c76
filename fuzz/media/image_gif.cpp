// GIF decoding of arbitrary bytes: never crash, never read or write outside buffers.
#include <cstddef>
#include <cstdint>

#include "render/image/files/GifFile.h"
#include "render/image/files/ImageFileLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageLib::SetMaxImagePixels(1u << 20);
  ImageLib::ImageMemorySource source(data, size);
  ImageLib::DecodeGif(source);
  return 0;
}
