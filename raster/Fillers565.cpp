// Fillers for 16-bit 5-6-5 pixels (code 0x565).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void Register565Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup) {
  RegisterGroupFillers<Rgb565Target, Rgb565Target>(
      group, batchGroup, FillTriangle<TexturedMember<Rgb565Target, PlainShade<Rgb565Target>>>);
}

}  // namespace Orvo
