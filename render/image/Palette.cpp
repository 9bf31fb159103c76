/*
 * Turns pixels into palette indices with one binary search per pixel in a sorted list of the
 * values seen so far. An empty image succeeds and writes nothing.
 */
#include "render/image/Palette.h"

#include <algorithm>
#include <cstddef>

namespace Orvo {

bool BuildPalette256(uint32_t* palette, const uint32_t* pixels, int32_t width, int32_t height, uint8_t* indices) {
  if (width <= 0 || height <= 0) return true;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);

  // Values seen so far, sorted, each beside the index it received.
  uint32_t sortedValues[256];
  uint8_t sortedIndices[256];
  size_t known = 1;
  sortedValues[0] = pixels[0];
  sortedIndices[0] = 0;
  palette[0] = pixels[0];
  indices[0] = 0;

  for (size_t i = 1; i < count; ++i) {
    const uint32_t value = pixels[i];
    const uint32_t* at = std::lower_bound(sortedValues, sortedValues + known, value);
    const size_t pos = static_cast<size_t>(at - sortedValues);
    if (pos < known && sortedValues[pos] == value) {
      indices[i] = sortedIndices[pos];
      continue;
    }
    // Only a new value fails here; a full table still serves repeats. The check also keeps the
    // shifts below inside the arrays.
    if (known == 256) return false;
    // Both arrays shift alike so each value keeps its index: pixels 9, 5, 9 leave values {5, 9},
    // indices {1, 0} and output 0, 1, 0.
    std::copy_backward(sortedValues + pos, sortedValues + known, sortedValues + known + 1);
    std::copy_backward(sortedIndices + pos, sortedIndices + known, sortedIndices + known + 1);
    const uint8_t index = static_cast<uint8_t>(known);
    sortedValues[pos] = value;
    sortedIndices[pos] = index;
    palette[index] = value;
    indices[i] = index;
    ++known;
  }
  return true;
}

}  // namespace Orvo
