#pragma once

#include "raster/RasterTypes.h"
#include "raster/TriangleBatch.h"

// Registration of the ARGB and X888 groups in the variants built apart from
// the baseline. Each returns false when this build does not hold the variant
// (another architecture, or a compiler without the instruction set).
namespace Orvo {

// Where a variant stores the ARGB and X888 groups and their batch twins.
struct FillerGroups32 {
  TriangleFiller* argb;
  TriangleFiller* x888;
  BatchFillerEntry* argbBatch;
  BatchFillerEntry* x888Batch;
};

bool RegisterPlainFillers32(const FillerGroups32& groups);
bool RegisterSse41Fillers32(const FillerGroups32& groups);
bool RegisterAvx2Fillers32(const FillerGroups32& groups);

}  // namespace Orvo
