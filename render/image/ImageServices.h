#pragma once

#include "render/display/DisplayPixelFormat.h"

namespace Orvo {

class MemoryImage;

// What images need of the application object, which lives in a library above
// this one: the set of live memory images (so a display restart can reach them
// all), the display's pixel format and 3D textures, and the flag that tells
// the application to free shared images nobody holds any more.
//
// The application object implements this and installs itself with
// SetImageServices; until then there are none and images simply do without:
// they register nowhere, have no 3D path and no display format.
class ImageServices {
 public:
  virtual ~ImageServices() = default;

  // Called last by every MemoryImage constructor and first by its destructor,
  // from any thread; the services guard their set with the display's lock.
  virtual void RegisterMemoryImage(MemoryImage* image) = 0;
  virtual void UnregisterMemoryImage(MemoryImage* image) = 0;

  // Drops the image's 3D textures when a display exists.
  virtual void ReleaseImageTextures(MemoryImage* image) = 0;

  virtual bool Is3DAccelerated() const = 0;

  // The display driver's pixel format, or null while there is no display.
  virtual const DisplayPixelFormat* GetDisplayPixelFormat() const = 0;

  // Copies the image's 3D texture pieces back into its ARGB bits (which the
  // caller has allocated) when they were built from its current change
  // counter; false when they cannot be read back.
  virtual bool CopyTexturesToBits(MemoryImage* image) = 0;

  // A shared image's count fell to 0; the services free unused ones later.
  virtual void SetSharedImagesChanged() = 0;
};

// The global application object's services, or null. Images made without
// explicit services use them.
ImageServices* GetImageServices();
void SetImageServices(ImageServices* services);

}  // namespace Orvo
