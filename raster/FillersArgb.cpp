// Fillers for 32-bit pixels with alpha (code 0x8888 and any unknown code).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void RegisterArgbFillers(TriangleFiller* group, BatchFillerEntry* batchGroup) {
  RegisterGroupFillers<ArgbTarget, ArgbTarget>(group, batchGroup, FillPlainNearest32);
}

}  // namespace Orvo

namespace Orvo {

void FillPlainNearest32(const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                        const RasterColor& color, RasterRows rows) {
  WalkTriangle<TexturedMember<ArgbTarget, PlainShade<ArgbTarget>>>(vertices, destBits, pitch, texture, color, rows);
}

}  // namespace Orvo
