#pragma once

#include <cstdint>

// One row of the additive blit onto memory-image bits: red, green and blue
// each become min(d + contribution, 255) and the destination alpha stays.
// AddRow works four pixels at a time where SSE2 is there (16-bit lanes hold
// every product exactly, so it matches the per-pixel rule bit for bit);
// AddRowPlain is that rule, pixel by pixel, and the tail of AddRow.
namespace Orvo {

struct AdditiveWeights {
  bool white = true;      // opaque white colour: the source colour is added as it is
  bool hasAlpha = false;  // the source's has-alpha flag: its alpha weights the colour
  uint32_t red = 255;     // ca × c / 255 per channel, read only when not white
  uint32_t green = 255;
  uint32_t blue = 255;
};

void AddRowPlain(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& weights);
void AddRow(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& weights);

}  // namespace Orvo
