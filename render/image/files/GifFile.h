#pragma once

// Our own GIF87a/GIF89a decoder: the first image of the file, with its
// transparent colour and interlacing; no animation.

#include <memory>

#include "render/image/files/ImageFileSource.h"
#include "render/image/files/ImageLib.h"

namespace ImageLib {

std::unique_ptr<Image> DecodeGif(ImageFileSource& source);

}  // namespace ImageLib
