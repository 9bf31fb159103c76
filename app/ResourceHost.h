#pragma once

// What the resource manager needs of the application object: the shared
// image table, the render path in use and the sound manager. The application
// object implements it; tests use a fake.

#include <string>

#include "render/SharedImage.h"

namespace Orvo {

class SoundManager;

class ResourceHost {
 public:
  virtual ~ResourceHost() = default;
  // The shared image of the path and variant; *isNew tells whether this call
  // loaded it. An empty handle when the picture cannot be loaded.
  virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) = 0;
  virtual bool Is3DAccelerated() = 0;
  virtual SoundManager* GetSoundManager() = 0;
};

}  // namespace Orvo
