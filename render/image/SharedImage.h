#pragma once

#include <cstdint>

namespace Orvo {

class Image;
class MemoryImage;

// One entry of the application's table of images shared by file name and
// variant. The table owns the image; handles count the references. The
// display image class derives from MemoryImage, so the entry holds that.
struct SharedImageEntry {
  MemoryImage* mImage = nullptr;
  int32_t mRefCount = 0;
};

// A counted reference to a shared entry, or a plain pointer to an unshared
// image that the handle may own. When both are set the unshared image wins.
class SharedImageHandle {
 public:
  SharedImageHandle() = default;
  // Refers to the same entry (counted) and the same unshared image, which
  // the copy never owns.
  SharedImageHandle(const SharedImageHandle& other);
  SharedImageHandle& operator=(const SharedImageHandle&) = delete;
  ~SharedImageHandle();

  // Deletes an owned unshared image and lets go of the entry; a count that
  // reaches 0 tells the application to free unused shared images. The
  // handle is empty afterwards.
  void Release();

  // Release, then refer to the other handle's entry (not its unshared image).
  void AssignHandle(const SharedImageHandle& other);
  // Release, then refer to the entry and count it.
  void AssignEntry(SharedImageEntry* entry);
  // Release, then refer to the image without owning it; a holder that is to
  // own it calls SetOwnsUnshared afterwards.
  void AssignUnshared(Image* image);
  void SetOwnsUnshared(bool owns) { mOwnsUnshared = owns; }
  bool OwnsUnshared() const { return mOwnsUnshared; }

  Image* GetImage() const;
  MemoryImage* AsMemoryImage() const;
  MemoryImage* GetSharedImage() const { return mEntry ? mEntry->mImage : nullptr; }
  SharedImageEntry* GetEntry() const { return mEntry; }

 private:
  SharedImageEntry* mEntry = nullptr;
  Image* mUnshared = nullptr;
  bool mOwnsUnshared = false;
};

}  // namespace Orvo
