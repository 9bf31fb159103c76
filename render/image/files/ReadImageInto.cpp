/*
 * Loads a picture file into a temporary and hands its pixel array to a memory image, reading the
 * size before the temporary gives the array up.
 */
#include "render/image/files/ReadImageInto.h"

#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

bool ReadImageInto(MemoryImage& image, const std::string& path, bool commit) {
  std::unique_ptr<ImageLib::Image> loaded = ImageLib::ReadImage(path, true);
  if (loaded == nullptr || loaded->GetBits() == nullptr) return false;
  const int width = loaded->GetWidth();
  const int height = loaded->GetHeight();
  image.AdoptBits(loaded->ReleaseBits(), width, height, commit);
  return true;
}

}  // namespace Orvo
