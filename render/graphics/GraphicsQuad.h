#pragma once

#include "core/math/Matrix3x3.h"

namespace Orvo {

// Four corners in the order top-left, top-right, bottom-right, bottom-left;
// the shape that transformed images and fills are drawn on. It may become any
// quadrilateral once mapped through a matrix. The scene engine builds and
// tests quads; drawing only reads the corners.
struct SceneQuad {
  FloatPoint mCorners[4];
};

}  // namespace Orvo
