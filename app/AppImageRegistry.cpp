/*
 * Keeps the set of registered memory images and a table of shared pictures keyed by file name and
 * variant. Handles refer to table entries, and a picture stays until a purge finds its reference
 * count at zero or the whole table is deleted. Access to both collections goes through one lock,
 * the display's if there is a display. Decoding a file is done outside that lock, so a finished
 * picture has to compete for its place in the table.
 */
#include "app/AppImageRegistry.h"

#include <cctype>

#include "render/d3d/D3DInterface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/image/files/ReadImageInto.h"

namespace Orvo {

namespace {

// Makes keys independent of ASCII case, so "Tree" and "TREE" share one entry. The cast to unsigned
// char is needed because toupper is undefined for negative values.
std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

AppImageRegistry::~AppImageRegistry() { DeleteAllSharedImages(); }

// Ignores reference counts: pictures go even if handles still refer to them, so no such handle may
// be used afterwards.
void AppImageRegistry::DeleteAllSharedImages() {
  platform::ScopedLock lock(Lock());
  for (auto& [key, entry] : mSharedImages) {
    delete entry.mImage;
    entry.mImage = nullptr;
  }
  mSharedImages.clear();
}

// Chosen anew on each call, so threads exclude each other only as long as mDisplay stays the same.
platform::CriticalSection* AppImageRegistry::Lock() {
  return mDisplay != nullptr ? mDisplay->GetLock() : &mOwnLock;
}

void AppImageRegistry::RegisterMemoryImage(MemoryImage* image) {
  platform::ScopedLock lock(Lock());
  mMemoryImages.insert(image);
}

void AppImageRegistry::UnregisterMemoryImage(MemoryImage* image) {
  platform::ScopedLock lock(Lock());
  mMemoryImages.erase(image);
  ReleaseImageTextures(image);
}

void AppImageRegistry::ReleaseImageTextures(MemoryImage* image) {
  // Any memory image can have become a texture (font layers, say); the
  // display must forget it before the image goes away.
  if (mDisplay != nullptr) mDisplay->ReleaseImageTextures(image);
}

bool AppImageRegistry::Is3DAccelerated() const { return mDisplay != nullptr && mDisplay->Is3DPath(); }

const DisplayPixelFormat* AppImageRegistry::GetDisplayPixelFormat() const {
  // A bit count of zero means there is no format to give yet, and callers must expect null.
  if (mDisplay == nullptr || mDisplay->mRGBBitCount == 0) return nullptr;
  // The result points into this object, and a later call overwrites what it points to.
  const_cast<AppImageRegistry*>(this)->mFormat = mDisplay->GetPixelFormat();
  return &mFormat;
}

bool AppImageRegistry::CopyTexturesToBits(MemoryImage* image) {
  if (mDisplay == nullptr || mDisplay->GetD3D() == nullptr) return false;
  return mDisplay->GetD3D()->ReadBackTextures(image);
}

void AppImageRegistry::SetSharedImagesChanged() {
  platform::ScopedLock lock(Lock());
  mSharedImagesChanged = true;
}

void AppImageRegistry::ReInitImages() {
  platform::ScopedLock lock(Lock());
  // The loop walks a copy of the set, so an image that registers or unregisters others meanwhile
  // cannot break the iteration. The two methods below do likewise.
  for (MemoryImage* image : std::set<MemoryImage*>(mMemoryImages)) image->ReInit();
}

void AppImageRegistry::DeleteImagesNativeData() {
  platform::ScopedLock lock(Lock());
  for (MemoryImage* image : std::set<MemoryImage*>(mMemoryImages)) image->DeleteNativeData();
}

void AppImageRegistry::DeleteImagesExtraBuffers() {
  platform::ScopedLock lock(Lock());
  for (MemoryImage* image : std::set<MemoryImage*>(mMemoryImages)) image->DeleteExtraBuffers();
}

DDImage* AppImageRegistry::LoadDisplayImage(const std::string& fileName, bool commitBits) {
  if (mDisplay == nullptr) return nullptr;
  // Owned here until it is read successfully; a failed read frees it, and release hands it to the
  // caller.
  auto image = std::make_unique<DDImage>(mDisplay);
  if (!ReadImageInto(*image, fileName, commitBits)) return nullptr;
  image->SetFilePath(fileName);
  return image.release();
}

DDImage* AppImageRegistry::CopyImage(Image* image) {
  return CopyImageRect(image, IntRect(0, 0, image->GetWidth(), image->GetHeight()));
}

DDImage* AppImageRegistry::CopyImageRect(Image* image, const IntRect& rect) {
  auto* copy = new DDImage(mDisplay);
  copy->Create(rect.mWidth, rect.mHeight);
  // Drawn into the bits: the copy keeps the source's transparency.
  auto* memory = AsMemoryImage(image);
  if (memory != nullptr) {
    uint32_t* bits = copy->GetBits();
    const uint32_t* from = memory->GetBits();
    // Only the part inside the source is read. For a rectangle at x -2 and 4 wide, source columns
    // 0 and 1 land in columns 2 and 3 of the copy.
    const IntRect inside = rect.Intersection(IntRect(0, 0, image->GetWidth(), image->GetHeight()));
    if (bits != nullptr && from != nullptr)
      for (int32_t y = inside.mY; y < inside.mY + inside.mHeight; ++y)
        for (int32_t x = inside.mX; x < inside.mX + inside.mWidth; ++x)
          bits[static_cast<size_t>(y - rect.mY) * static_cast<size_t>(rect.mWidth) + static_cast<size_t>(x - rect.mX)] =
              from[static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth()) + static_cast<size_t>(x)];
    copy->BitsChanged();
  }
  image->CopyAttributesTo(copy);
  return copy;
}

SharedImageHandle& AppImageRegistry::GetSharedImage(SharedImageHandle& handle, const std::string& fileName,
                                                    const std::string& variant, bool* created) {
  const auto key = std::make_pair(Upper(fileName), Upper(variant));
  handle.Release();
  // A name starting with '!' stands for no file: its entry gets a new, empty image and nothing is
  // read.
  const bool empty = !fileName.empty() && fileName[0] == '!';
  {
    platform::ScopedLock lock(Lock());
    auto found = mSharedImages.find(key);
    if (found != mSharedImages.end() || empty) {
      auto [it, inserted] = mSharedImages.try_emplace(key);
      handle.AssignEntry(&it->second);
      // True only for the call that made the entry, so one caller alone is told to do any
      // first-time work.
      if (created != nullptr) *created = inserted;
      if (inserted) it->second.mImage = new DDImage(mDisplay);
      return handle;
    }
  }
  // Decoded without the display's lock, which the main thread needs to
  // draw: a picture read on the loading thread would stop the frames for
  // as long as it takes. A thread that asked for the same file meanwhile
  // may have put its own picture in first; then that one is the entry's.
  DDImage* loaded = LoadDisplayImage(fileName, false);
  // The table is looked up again because it may have changed while unlocked. try_emplace keeps an
  // entry already there, and this thread's picture is then deleted.
  platform::ScopedLock lock(Lock());
  auto [it, inserted] = mSharedImages.try_emplace(key);
  handle.AssignEntry(&it->second);
  if (created != nullptr) *created = inserted;
  // A failed load is stored as a null image, so later requests find the entry and do not read the
  // file again until it is purged.
  if (inserted) it->second.mImage = loaded;
  else delete loaded;
  return handle;
}

void AppImageRegistry::PurgeUnusedSharedImages() {
  platform::ScopedLock lock(Lock());
  // The walk is skipped unless SetSharedImagesChanged was called since the last purge.
  if (!mSharedImagesChanged) return;
  for (auto it = mSharedImages.begin(); it != mSharedImages.end();) {
    if (it->second.mRefCount == 0) {
      delete it->second.mImage;
      // erase returns the next entry, as the erased iterator can no longer be advanced.
      it = mSharedImages.erase(it);
    } else {
      ++it;
    }
  }
  mSharedImagesChanged = false;
}

// Compares the pointer without following it, so it may be asked about an image that is already
// gone.
bool AppImageRegistry::HasMemoryImage(MemoryImage* image) {
  platform::ScopedLock lock(Lock());
  return mMemoryImages.count(image) != 0;
}

size_t AppImageRegistry::GetSharedImageCount() {
  platform::ScopedLock lock(Lock());
  return mSharedImages.size();
}

}  // namespace Orvo
