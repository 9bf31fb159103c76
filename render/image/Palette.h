#pragma once

#include <cstdint>

namespace Orvo {

// Builds a palette of at most 256 ARGB values (in order of first appearance)
// and one index byte per pixel. False, with the outputs partly written, when
// the pixels hold more than 256 distinct values.
bool BuildPalette256(uint32_t* palette, const uint32_t* pixels, int32_t width, int32_t height, uint8_t* indices);

}  // namespace Orvo
