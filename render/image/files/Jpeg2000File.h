#pragma once

// JPEG 2000 reading (raw ".j2k" code streams and ".jp2" files) on OpenJPEG,
// decoded from memory.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/image/files/ImageLib.h"

namespace ImageLib {

// The kind is told by the data's signature, whatever the file is called.
// Null when the data is neither kind, does not decode, or the codec is off.
std::unique_ptr<Image> DecodeJpeg2000(const uint8_t* data, size_t size);

}  // namespace ImageLib
