#pragma once

#include "render/image/Image.h"

namespace Orvo {

// A plain 0 x 0 image that ignores everything drawn into it: the destination
// of a Graphics made on no image (text measurement).
extern Image gEmptyImage;

}  // namespace Orvo
