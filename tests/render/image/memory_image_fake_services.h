#pragma once

#include <set>

#include "render/image/ImageServices.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo::testing {

// Stands in for the application object: records registrations and plays a
// display of a chosen format.
class FakeImageServices : public ImageServices {
 public:
  void RegisterMemoryImage(MemoryImage* image) override { registered.insert(image); }
  void UnregisterMemoryImage(MemoryImage* image) override {
    registered.erase(image);
    ++releasedTextures;
  }
  void ReleaseImageTextures(MemoryImage*) override { ++releasedTextures; }
  bool Is3DAccelerated() const override { return accelerated; }
  const DisplayPixelFormat* GetDisplayPixelFormat() const override { return hasDisplay ? &format : nullptr; }
  bool CopyTexturesToBits(MemoryImage* image) override {
    if (!texturesReadable) return false;
    uint32_t* bits = image->PeekBits();
    for (size_t i = 0; i < image->GetPixelCount(); ++i) bits[i] = textureColor;
    return true;
  }
  void SetSharedImagesChanged() override { ++sharedChanged; }

  std::set<MemoryImage*> registered;
  int releasedTextures = 0;
  int sharedChanged = 0;
  bool accelerated = false;
  bool hasDisplay = true;
  bool texturesReadable = false;
  uint32_t textureColor = 0;
  DisplayPixelFormat format;
};

// An image of the given pixels, row after row, on the services.
inline void Fill(MemoryImage& image, int32_t w, int32_t h, std::initializer_list<uint32_t> pixels) {
  image.Create(w, h);
  uint32_t* bits = image.GetBits();
  size_t i = 0;
  for (uint32_t p : pixels) bits[i++] = p;
  image.BitsChanged();
}

}  // namespace Orvo::testing
