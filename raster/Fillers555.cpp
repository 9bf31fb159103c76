// Fillers for 16-bit 5-5-5 pixels (code 0x555).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void Register555Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup) {
  RegisterGroupFillers<Rgb555Target, Rgb555Target>(
      group, batchGroup, FillTriangle<TexturedMember<Rgb555Target, PlainShade<Rgb555Target>>>);
}

}  // namespace Orvo
