#pragma once

// PNG reading and writing through libpng.

#include <memory>

#include "render/image/files/ImageFileSource.h"
#include "render/image/files/ImageLib.h"

namespace ImageLib {

// Any colour type and depth: palettes and grey expand to RGB, transparency
// becomes alpha, 16-bit channels are cut to 8 and interlaced files are
// assembled from their passes. Null on any libpng error.
std::unique_ptr<Image> DecodePng(ImageFileSource& source);

}  // namespace ImageLib
