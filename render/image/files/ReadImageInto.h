#pragma once

// A picture file read into a memory image: the display-image loader's and
// the resource manager's one way from a file name to pixels. The decoded
// array becomes the image's own, so the pixels are written once, by the
// decoder, and never copied.

#include <string>

namespace Orvo {

class MemoryImage;

// ImageLib::ReadImage with the "_" alpha file merged, then the pixels handed
// to the image (committed when asked). False, the image untouched, when no
// picture could be read.
bool ReadImageInto(MemoryImage& image, const std::string& path, bool commit);

}  // namespace Orvo
