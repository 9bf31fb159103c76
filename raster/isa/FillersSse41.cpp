// The 32-bit fillers built with SSE4.1 (byte blends for the lane selects);
// compiled with -msse4.1 and reached only on processors that have it.
#define SILVA_RASTER_ISA isa_sse41
#include "raster/isa/FillerVariants.h"

#if defined(__SSE4_1__)
#include "raster/isa/Fillers32Variant.h"
#endif

namespace Orvo {

bool RegisterSse41Fillers32([[maybe_unused]] const FillerGroups32& groups) {
#if defined(__SSE4_1__)
  RegisterVariantFillers32(groups);
  return true;
#else
  return false;
#endif
}

}  // namespace Orvo
