#include "raster/FillerGroups.h"
#include "raster/FillerTableInit.h"
#include "raster/FillerMembers.h"
#include "raster/RasterTypes.h"
#include "raster/TargetFormats.h"

namespace Orvo {

TriangleFiller gTriangleFillers[kFillerCount] = {};

void FillNothing(const RasterVertex*, void*, int32_t, const RasterTexture&, const RasterColor&) {}

uint32_t FillerGroupOfFormat(int32_t formatCode) {
  switch (formatCode) {
    case kPixelFormatX888: return kFillerGroupX888;
    case kPixelFormat565: return kFillerGroup565;
    case kPixelFormat555: return kFillerGroup555;
    default: return kFillerGroupArgb;
  }
}

void DispatchTriangleFill(int32_t textured, int32_t blend, int32_t formatCode, int32_t vertexColor, int32_t tint,
                          const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                          const RasterColor& color, int32_t bilinear) {
  auto set = [](int32_t flag) { return (flag & 0xFF) != 0; };
  const uint32_t index = FillerGroupOfFormat(formatCode) | (set(textured) ? kFillerTextured : 0u) |
                         (set(blend) ? kFillerBlend : 0u) | (set(vertexColor) ? kFillerVertexColor : 0u) |
                         (set(tint) ? kFillerTint : 0u) | (set(bilinear) ? kFillerBilinear : 0u);
  const TriangleFiller filler = gTriangleFillers[index];
  if (filler != nullptr) filler(vertices, destBits, pitch, texture, color);
}

void FillTriangleTable() {
  RegisterArgbFillers(gTriangleFillers + kFillerGroupArgb);
  RegisterX888Fillers(gTriangleFillers + kFillerGroupX888);
  Register565Fillers(gTriangleFillers + kFillerGroup565);
  Register555Fillers(gTriangleFillers + kFillerGroup555);
}

}  // namespace Orvo
