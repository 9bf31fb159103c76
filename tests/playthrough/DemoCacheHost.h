#pragma once

// The resource cache's host for the demo's content outside the game: reads
// pictures with the image-file layer (no display needed) and makes a font,
// with its layers and their pictures, when its descriptor opens. Remembers
// every path that failed.

#include <memory>
#include <string>
#include <vector>

#include "core/pak/PakInterface.h"
#include "render/font/ImageFont.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceCache.h"
#include "tests/playthrough/DemoFontServices.h"

namespace Orvo {

class DemoCacheHost : public ResourceCacheHost {
 public:
  MemoryImage* LoadImageFile(const std::string& path) override {
    std::unique_ptr<ImageLib::Image> read = ImageLib::ReadImage(path, false);
    if (!read) {
      failed.push_back(path);
      return nullptr;
    }
    auto* image = new MemoryImage(nullptr);
    image->SetBits(read->GetBits(), read->GetWidth(), read->GetHeight(), true);
    return image;
  }
  ImageFont* LoadFontFile(const std::string& path) override {
    PakFile* descriptor = gPakInterface.OpenFile(path.c_str(), "rb");
    if (descriptor == nullptr) {
      failed.push_back(path);
      return nullptr;
    }
    gPakInterface.CloseFile(descriptor);
    auto* font = new ImageFont(&fontServices, path);
    if (!font->IsLoaded()) failed.push_back(path + ": " + fontServices.mErrors);
    return font;
  }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}

  std::vector<std::string> failed;
  DemoFontServices fontServices;
};

}  // namespace Orvo
