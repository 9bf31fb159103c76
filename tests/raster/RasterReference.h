#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// A slow per-pixel reference of the fillers, written channel by channel from
// the rules (no packed words, no fast paths), for the differential test.
namespace Orvo::test {

// Whether the table holds a filler at this index (those never formed are empty).
bool ReferenceHasFiller(uint32_t index);

// Draws one triangle exactly as gTriangleFillers[index] must.
void ReferenceFill(uint32_t index, const RasterVertex* vertices, void* destBits, int32_t pitch,
                   const RasterTexture& texture, const RasterColor& color);

}  // namespace Orvo::test
