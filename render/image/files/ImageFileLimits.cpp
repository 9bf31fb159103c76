#include "render/image/files/ImageFileLimits.h"

#include <atomic>

namespace ImageLib {

namespace {
// 8192 x 8192: far above any picture of the game, far below what a forged
// header could ask for.
std::atomic<uint64_t> gMaxImagePixels{uint64_t{1} << 26};
}  // namespace

uint64_t GetMaxImagePixels() { return gMaxImagePixels.load(std::memory_order_relaxed); }

void SetMaxImagePixels(uint64_t pixels) { gMaxImagePixels.store(pixels, std::memory_order_relaxed); }

bool ImageSizeAllowed(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= GetMaxImagePixels();
}

}  // namespace ImageLib
