#pragma once

#include "raster/RasterTypes.h"
#include "raster/TriangleBatch.h"

// Each unit fills the 32 table entries of its format group and their batch
// twins.
namespace Orvo {

void RegisterArgbFillers(TriangleFiller* group, BatchFillerEntry* batchGroup);
void RegisterX888Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup);
void Register565Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup);
void Register555Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup);

// The plain nearest member shared by the ARGB and X888 groups: every pixel
// becomes its texel with an opaque top byte.
void FillPlainNearest32(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                        const RasterColor& color, RasterRows rows);

}  // namespace Orvo
