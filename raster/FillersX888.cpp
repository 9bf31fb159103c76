// Fillers for 32-bit pixels without alpha (code 0x888).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void RegisterX888Fillers(TriangleFiller* group, BatchFillerEntry* batchGroup) {
  RegisterGroupFillers<X888Target, ArgbTarget>(group, batchGroup, FillPlainNearest32);
}

}  // namespace Orvo
