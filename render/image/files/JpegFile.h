#pragma once

// JPEG reading and writing through libjpeg.

#include <memory>

#include "render/image/files/ImageFileSource.h"
#include "render/image/files/ImageLib.h"

namespace ImageLib {

// Grey and colour files give opaque pixels; four-component (CMYK, YCCK)
// files are refused. A file that ends early still decodes: the library fills
// the rest. Null on any library error.
std::unique_ptr<Image> DecodeJpeg(ImageFileSource& source);

}  // namespace ImageLib
