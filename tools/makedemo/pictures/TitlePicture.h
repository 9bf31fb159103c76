#pragma once

// The title picture: an evening landscape of sky, sun, clouds, two mountain
// ranges, a lake, a meadow and trees, painted from gradients and noise and
// finished with an oil-paint filter. No text.

#include <memory>

#include "render/image/files/ImageLib.h"

namespace demo {

std::unique_ptr<ImageLib::Image> PaintTitlePicture(int width, int height);

}  // namespace demo
