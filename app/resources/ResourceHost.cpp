/*
 * Loads a picture for hosts without their own loader: a failed read frees the image, a good one is
 * released to the caller.
 */
#include "app/resources/ResourceHost.h"

#include "render/image/files/ReadImageInto.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

Image* ResourceHost::LoadResourceImage(const std::string& path, bool commitBits) {
  auto image = std::make_unique<MemoryImage>();
  if (!ReadImageInto(*image, path, commitBits)) return nullptr;
  image->SetFilePath(path);
  return image.release();
}

}  // namespace Orvo
