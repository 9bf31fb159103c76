// The 32-bit fillers built with AVX2: eight pixels per vector step. Compiled
// with -mavx2 and reached only on processors that have it.
#define SILVA_RASTER_ISA isa_avx2
#include "raster/isa/FillerVariants.h"

#if defined(__AVX2__)
#include "raster/isa/Fillers32Variant.h"
#endif

namespace Orvo {

bool RegisterAvx2Fillers32([[maybe_unused]] const FillerGroups32& groups) {
#if defined(__AVX2__)
  RegisterVariantFillers32(groups);
  return true;
#else
  return false;
#endif
}

}  // namespace Orvo
