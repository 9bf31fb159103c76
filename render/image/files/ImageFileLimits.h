#pragma once

// Size limits shared by every image reader, so that a header cannot make a
// reader allocate more than a game picture could ever need.

#include <cstdint>

namespace ImageLib {

constexpr int64_t kMaxImageSide = 16384;

// Width x height above this is refused. Fuzz targets lower it to keep runs fast.
uint64_t GetMaxImagePixels();
void SetMaxImagePixels(uint64_t pixels);

// Both sides positive, neither above kMaxImageSide, and the product within the limit.
bool ImageSizeAllowed(int64_t width, int64_t height);

// The largest image file read whole into memory (TGA, JPEG 2000).
constexpr uint64_t kMaxImageFileBytes = 256u << 20;

}  // namespace ImageLib
