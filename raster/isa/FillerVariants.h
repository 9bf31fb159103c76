#pragma once

#include "raster/RasterTypes.h"

// Registration of the ARGB and X888 groups in the variants built apart from
// the baseline. Each returns false when this build does not hold the variant
// (another architecture, or a compiler without the instruction set).
namespace Orvo {

bool RegisterPlainFillers32(TriangleFiller* argbGroup, TriangleFiller* x888Group);
bool RegisterSse41Fillers32(TriangleFiller* argbGroup, TriangleFiller* x888Group);
bool RegisterAvx2Fillers32(TriangleFiller* argbGroup, TriangleFiller* x888Group);

}  // namespace Orvo
