/*
 * Chooses the routine that fills a triangle from the draw's flags and pixel format, and loads the
 * table of those routines for one instruction set. FillTriangleTable has to run before drawing:
 * until then the entries are null and both dispatchers draw nothing. The single and batch tables
 * share one index, the format group's offset combined with the flag bits. Only the ARGB and X888
 * groups vary with the instruction set; 565 and 555 get the same registration under each.
 */
#include "raster/FillerGroups.h"
#include "raster/FillerTableInit.h"
#include "raster/FillerMembers.h"
#include "raster/isa/FillerVariants.h"
#include "raster/RasterTypes.h"
#include "raster/TargetFormats.h"
#include "raster/TriangleBatch.h"

namespace Orvo {

TriangleFiller gTriangleFillers[kFillerCount] = {};
BatchFillerEntry gTriangleBatchFillers[kFillerCount] = {};

void FillNothing(const RasterVertex*, void*, int32_t, const RasterTexture&, const RasterColor&, RasterRows) {}

// A format code not listed here falls into the ARGB group, so the index stays within the table.
uint32_t FillerGroupOfFormat(int32_t formatCode) {
  switch (formatCode) {
    case kPixelFormatX888: return kFillerGroupX888;
    case kPixelFormat565: return kFillerGroup565;
    case kPixelFormat555: return kFillerGroup555;
    default: return kFillerGroupArgb;
  }
}

uint32_t FillerIndex(int32_t textured, int32_t blend, int32_t formatCode, int32_t vertexColor, int32_t tint,
                     int32_t bilinear) {
  // Only the low byte of a flag counts: 0x100 reads as unset, 0x101 as set.
  auto set = [](int32_t flag) { return (flag & 0xFF) != 0; };
  return FillerGroupOfFormat(formatCode) | (set(textured) ? kFillerTextured : 0u) | (set(blend) ? kFillerBlend : 0u) |
         (set(vertexColor) ? kFillerVertexColor : 0u) | (set(tint) ? kFillerTint : 0u) |
         (set(bilinear) ? kFillerBilinear : 0u);
}

void DispatchTriangleFill(int32_t textured, int32_t blend, int32_t formatCode, int32_t vertexColor, int32_t tint,
                          const RasterVertex* vertices, void* destBits, int32_t pitch, const RasterTexture& texture,
                          const RasterColor& color, int32_t bilinear, RasterRows rows) {
  const TriangleFiller filler = gTriangleFillers[FillerIndex(textured, blend, formatCode, vertexColor, tint, bilinear)];
  if (filler != nullptr) filler(vertices, destBits, pitch, texture, color, rows);
}

void DispatchTriangleBatch(uint32_t index, const RasterVertex* corners, int32_t triangleCount, void* destBits,
                           int32_t pitch, const RasterTexture& texture, const RasterColor& color, RasterRows rows) {
  const TriangleFiller filler = gTriangleFillers[index];
  if (filler == nullptr) return;
  const BatchFillerEntry& entry = gTriangleBatchFillers[index];
  // The batch form runs only while its entry still names the filler in the single table, so
  // replacing a single entry alone sends its batches through the loop below. A lone triangle takes
  // the loop too.
  if (entry.batch != nullptr && entry.single == filler && triangleCount > 1) {
    entry.batch(corners, triangleCount, destBits, pitch, texture, color, rows);
    return;
  }
  // Corners lie three to a triangle, so triangle 2 starts at corner 6.
  for (int32_t t = 0; t < triangleCount; ++t) filler(corners + 3 * t, destBits, pitch, texture, color, rows);
}

bool RasterIsaAvailable(RasterIsa isa) {
  // Registering into these local tables shows whether the variant can supply fillers without
  // touching the live ones.
  TriangleFiller probe[kFillerCount] = {};
  BatchFillerEntry batchProbe[kFillerCount] = {};
  const FillerGroups32 probeGroups{probe, probe + kFillerGroupX888, batchProbe, batchProbe + kFillerGroupX888};
  switch (isa) {
    case RasterIsa::kPlain: return true;
    case RasterIsa::kSse2: return SILVA_RASTER_QUADS != 0;
    case RasterIsa::kSse41:
#if defined(__x86_64__) || defined(__i386__)
      __builtin_cpu_init();
      // The processor is asked first; the registration is tried only if it has the instructions.
      return __builtin_cpu_supports("sse4.1") && RegisterSse41Fillers32(probeGroups);
#else
      return false;
#endif
    case RasterIsa::kAvx2:
#if defined(__x86_64__) || defined(__i386__)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") && RegisterAvx2Fillers32(probeGroups);
#else
      return false;
#endif
  }
  return false;
}

RasterIsa BestRasterIsa() {
  // Tried in order of preference, so the first available one wins.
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
  // An unavailable request is replaced here, so callers must read the returned value to learn
  // which set was really installed.
  if (!RasterIsaAvailable(isa)) isa = BestRasterIsa();
  const FillerGroups32 groups{gTriangleFillers + kFillerGroupArgb, gTriangleFillers + kFillerGroupX888,
                              gTriangleBatchFillers + kFillerGroupArgb, gTriangleBatchFillers + kFillerGroupX888};
  switch (isa) {
    case RasterIsa::kPlain: RegisterPlainFillers32(groups); break;
    case RasterIsa::kSse2:
      RegisterArgbFillers(groups.argb, groups.argbBatch);
      RegisterX888Fillers(groups.x888, groups.x888Batch);
      break;
    case RasterIsa::kSse41: RegisterSse41Fillers32(groups); break;
    case RasterIsa::kAvx2: RegisterAvx2Fillers32(groups); break;
  }
  Register565Fillers(gTriangleFillers + kFillerGroup565, gTriangleBatchFillers + kFillerGroup565);
  Register555Fillers(gTriangleFillers + kFillerGroup555, gTriangleBatchFillers + kFillerGroup555);
  return isa;
}

void FillTriangleTable() { FillTriangleTable(BestRasterIsa()); }

}  // namespace Orvo
