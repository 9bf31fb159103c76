#pragma once

// The application's registry of live memory images and its table of images
// shared by file name and variant. The application object derives from this:
// images register here from any thread, and the display's lock guards the
// set, the table and the changed flag.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/system/CriticalSection.h"
#include "render/image/ImageServices.h"
#include "render/image/Rect.h"
#include "render/image/SharedImage.h"

namespace Orvo {

class DDImage;
class DDInterface;
class Image;

class AppImageRegistry : public ImageServices {
 public:
  AppImageRegistry() = default;
  AppImageRegistry(const AppImageRegistry&) = delete;
  AppImageRegistry& operator=(const AppImageRegistry&) = delete;
  // Deletes the image of every remaining shared entry.
  ~AppImageRegistry() override;

  // The display the images are made on; null while there is none.
  void SetDisplay(DDInterface* display) { mDisplay = display; }
  DDInterface* GetDisplay() const { return mDisplay; }

  // ---- ImageServices ----
  void RegisterMemoryImage(MemoryImage* image) override;
  void UnregisterMemoryImage(MemoryImage* image) override;
  void ReleaseImageTextures(MemoryImage* image) override;
  bool Is3DAccelerated() const override;
  const DisplayPixelFormat* GetDisplayPixelFormat() const override;
  bool CopyTexturesToBits(MemoryImage* image) override;
  void SetSharedImagesChanged() override;

  virtual void ReInitImages();
  virtual void DeleteImagesNativeData();
  virtual void DeleteImagesExtraBuffers();
  // Null when the file cannot be read.
  virtual DDImage* LoadDisplayImage(const std::string& fileName, bool commitBits);
  DDImage* CopyImage(Image* image);
  DDImage* CopyImageRect(Image* image, const IntRect& rect);
  // A file name beginning with "!" gives an empty image for the caller to
  // fill; an unreadable file gives an entry without an image.
  virtual SharedImageHandle& GetSharedImage(SharedImageHandle& handle, const std::string& fileName,
                                            const std::string& variant, bool* created);
  // Frees entries whose count reached 0; at the end of every update step.
  void PurgeUnusedSharedImages();
  // Deletes the image of every entry and empties the table; the application
  // does this before its display goes.
  void DeleteAllSharedImages();

  bool HasMemoryImage(MemoryImage* image);
  // The lock that guards the registered images (the display's once there is
  // one); hold it while walking GetMemoryImages.
  platform::CriticalSection* GetImageLock() { return Lock(); }
  const std::set<MemoryImage*>& GetMemoryImages() const { return mMemoryImages; }
  size_t GetSharedImageCount();
  bool AreSharedImagesChanged() const { return mSharedImagesChanged; }

 private:
  platform::CriticalSection* Lock();

  DDInterface* mDisplay = nullptr;
  platform::CriticalSection mOwnLock;  // until a display exists
  std::set<MemoryImage*> mMemoryImages;
  std::map<std::pair<std::string, std::string>, SharedImageEntry> mSharedImages;
  bool mSharedImagesChanged = false;
  DisplayPixelFormat mFormat;
};

}  // namespace Orvo
