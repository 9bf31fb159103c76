#pragma once

// The body every variant unit shares: the ARGB and X888 groups from the
// member templates, as compiled in the including unit. Include it after
// defining SILVA_RASTER_ISA, and only from a variant unit.
#include "raster/FillerMembers.h"
#include "raster/isa/FillerVariants.h"

namespace Orvo {
inline namespace SILVA_RASTER_ISA {

inline void RegisterVariantFillers32(const FillerGroups32& groups) {
  // The plain nearest member writes the texel opaque, the same in both groups.
  const TriangleFiller plainNearest = FillTriangle<TexturedMember<ArgbTarget, PlainShade<ArgbTarget>>>;
  RegisterGroupFillers<ArgbTarget, ArgbTarget>(groups.argb, groups.argbBatch, plainNearest);
  RegisterGroupFillers<X888Target, ArgbTarget>(groups.x888, groups.x888Batch, plainNearest);
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
