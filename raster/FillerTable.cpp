#include "raster/FillerGroups.h"
#include "raster/FillerTableInit.h"
#include "raster/FillerMembers.h"
#include "raster/isa/FillerVariants.h"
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

bool RasterIsaAvailable(RasterIsa isa) {
  TriangleFiller probe[kFillerCount] = {};
  switch (isa) {
    case RasterIsa::kPlain: return true;
    case RasterIsa::kSse2: return SILVA_RASTER_QUADS != 0;
    case RasterIsa::kSse41:
#if defined(__x86_64__) || defined(__i386__)
      __builtin_cpu_init();
      return __builtin_cpu_supports("sse4.1") && RegisterSse41Fillers32(probe, probe + kFillerGroupX888);
#else
      return false;
#endif
    case RasterIsa::kAvx2:
#if defined(__x86_64__) || defined(__i386__)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") && RegisterAvx2Fillers32(probe, probe + kFillerGroupX888);
#else
      return false;
#endif
  }
  return false;
}

RasterIsa BestRasterIsa() {
  for (RasterIsa isa : {RasterIsa::kAvx2, RasterIsa::kSse41, RasterIsa::kSse2}) {
    if (RasterIsaAvailable(isa)) return isa;
  }
  return RasterIsa::kPlain;
}

const char* RasterIsaName(RasterIsa isa) {
  switch (isa) {
    case RasterIsa::kPlain: return "plain";
    case RasterIsa::kSse2: return "sse2";
    case RasterIsa::kSse41: return "sse4.1";
    case RasterIsa::kAvx2: return "avx2";
  }
  return "?";
}

RasterIsa FillTriangleTable(RasterIsa isa) {
  if (!RasterIsaAvailable(isa)) isa = BestRasterIsa();
  TriangleFiller* argb = gTriangleFillers + kFillerGroupArgb;
  TriangleFiller* x888 = gTriangleFillers + kFillerGroupX888;
  switch (isa) {
    case RasterIsa::kPlain: RegisterPlainFillers32(argb, x888); break;
    case RasterIsa::kSse2:
      RegisterArgbFillers(argb);
      RegisterX888Fillers(x888);
      break;
    case RasterIsa::kSse41: RegisterSse41Fillers32(argb, x888); break;
    case RasterIsa::kAvx2: RegisterAvx2Fillers32(argb, x888); break;
  }
  Register565Fillers(gTriangleFillers + kFillerGroup565);
  Register555Fillers(gTriangleFillers + kFillerGroup555);
  return isa;
}

void FillTriangleTable() { FillTriangleTable(BestRasterIsa()); }

}  // namespace Orvo
