#include "app/resources/ResourceHost.h"

#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

Image* ResourceHost::LoadResourceImage(const std::string& path, bool commitBits) {
  std::unique_ptr<ImageLib::Image> picture = ImageLib::ReadImage(path, true);
  if (!picture) return nullptr;
  auto* image = new MemoryImage();
  image->SetFilePath(path);
  image->SetBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight(), commitBits);
  return image;
}

}  // namespace Orvo
