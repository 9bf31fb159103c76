// Fillers for 32-bit pixels without alpha (code 0x888).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void RegisterX888Fillers(TriangleFiller* group) { RegisterGroupFillers<X888Target>(group, FillPlainNearest32); }

}  // namespace Orvo
