#pragma once

// What the resource manager needs of the application object: the shared
// image table, the render path in use, the sound manager and display images
// for image fonts. The application object implements it; tests use a fake.
// Bitmap fonts find their own services through GetFontServices (render/font/FontServices.h).

#include <string>

#include "render/image/SharedImage.h"

namespace Orvo {

class Image;
class SoundManager;

class ResourceHost {
 public:
  virtual ~ResourceHost() = default;
  // The shared image of the path and variant; *isNew tells whether this call
  // loaded it. An empty handle when the picture cannot be loaded.
  virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) = 0;
  virtual bool Is3DAccelerated() = 0;
  virtual SoundManager* GetSoundManager() = 0;
  // A new image of the file (its "_" alpha file merged) that the caller
  // deletes, or null when it cannot be read. The application gives a display
  // image (its LoadDisplayImage); this default gives a memory image.
  virtual Image* LoadResourceImage(const std::string& path, bool commitBits);
};

}  // namespace Orvo
