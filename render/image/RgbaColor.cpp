/*
 * Defines the two shared opaque colours; IsOpaqueWhite compares against the first.
 */
#include "render/image/RgbaColor.h"

namespace Orvo {

const RgbaColor gColorWhite(255, 255, 255, 255);
const RgbaColor gColorBlack(0, 0, 0, 255);

}  // namespace Orvo
