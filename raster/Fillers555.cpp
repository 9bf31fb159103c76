// Fillers for 16-bit 5-5-5 pixels (code 0x555).
#include "raster/FillerGroups.h"
#include "raster/FillerMembers.h"

namespace Orvo {

void Register555Fillers(TriangleFiller* group) { RegisterGroupFillers<Rgb555Target>(group, FillTriangle<TexturedMember<Rgb555Target, PlainShade<Rgb555Target>>>); }

}  // namespace Orvo
