#include "render/image/SharedImage.h"

#include "render/image/ImageServices.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : mEntry(other.mEntry), mUnshared(other.mUnshared), mOwnsUnshared(false) {
  if (mEntry) ++mEntry->mRefCount;
}

SharedImageHandle::~SharedImageHandle() { Release(); }

void SharedImageHandle::Release() {
  if (mOwnsUnshared) delete mUnshared;
  if (mEntry && --mEntry->mRefCount == 0) {
    if (ImageServices* services = GetImageServices()) services->SetSharedImagesChanged();
  }
  mEntry = nullptr;
  mUnshared = nullptr;
  mOwnsUnshared = false;
}

void SharedImageHandle::AssignEntry(SharedImageEntry* entry) {
  // Counted before the old reference goes, so re-assigning the same entry
  // never lets its count touch 0.
  if (entry) ++entry->mRefCount;
  Release();
  mEntry = entry;
}

void SharedImageHandle::AssignHandle(const SharedImageHandle& other) { AssignEntry(other.mEntry); }

void SharedImageHandle::AssignUnshared(Image* image) {
  if (image == mUnshared && mOwnsUnshared) {
    // Releasing would delete the very image we are to refer to.
    mOwnsUnshared = false;
  }
  Release();
  mUnshared = image;
}

Image* SharedImageHandle::GetImage() const {
  if (mUnshared) return mUnshared;
  return mEntry ? mEntry->mImage : nullptr;
}

MemoryImage* SharedImageHandle::AsMemoryImage() const { return Orvo::AsMemoryImage(GetImage()); }

}  // namespace Orvo
