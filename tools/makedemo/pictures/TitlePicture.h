#pragma once

// The title picture: an evening landscape of sky, sun, clouds, two mountain
// ranges, a lake, a meadow and trees, painted from gradients and noise and
// finished with an oil-paint filter. No text.

#include <memory>

#include "render/image/files/ImageLib.h"

namespace demo {

std::unique_ptr<ImageLib::Image> PaintTitlePicture(int width, int height);
// The same landscape painted on past the picture by an eighth of its width
// on either side: at 1024 x 768 the scene's whole width, side strips and
// all, the middle the picture above.
std::unique_ptr<ImageLib::Image> PaintWideTitlePicture(int width, int height);

}  // namespace demo
