// The 32-bit fillers without any vector step: every pixel through the scalar
// per-pixel code, the path the vector variants are compared with.
#define SILVA_RASTER_ISA isa_plain
#define SILVA_RASTER_PLAIN 1
#include "raster/isa/Fillers32Variant.h"
#include "raster/isa/FillerVariants.h"

namespace Orvo {

bool RegisterPlainFillers32(const FillerGroups32& groups) {
  RegisterVariantFillers32(groups);
  return true;
}

}  // namespace Orvo
