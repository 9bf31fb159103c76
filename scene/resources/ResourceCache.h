#pragma once

// The game's images and fonts by id and group (as opposed to the framework's
// own resources of "data/data.xml"). A scene loads its group of the resource
// list when it is shown and releases it when it goes; files named by several
// ids or groups load once and live while any group holds them; preloaded
// files stay for good. Look-ups by id answer with the first loaded entry of
// that id, whatever its group.
//
// The loading thread fills the cache while the main thread looks things up,
// so every operation takes the cache's lock; files are read outside it.
// Returned pointers are borrowed and stay valid until their entry is freed
// (its groups released, or ReleaseImage, or FreeAll).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scene/resources/ResourceEntryList.h"

namespace Orvo {

class ImageFont;
class MemoryImage;
struct ResourceListFile;
struct ResourceListGroup;

// What the cache asks of the application; tests give their own.
class ResourceCacheHost {
 public:
  virtual ~ResourceCacheHost() = default;
  // A new image of the file (already redirected), or null. The application's
  // display-image loader by default.
  virtual MemoryImage* LoadImageFile(const std::string& path);
  // A new image font of the descriptor file.
  virtual ImageFont* LoadFontFile(const std::string& path);
  // True when the framework's resource manager holds a font of the id.
  virtual bool HasFrameworkFont(const std::string& id);
  // One more image or font element gone through (the loading bar's count).
  virtual void CountLoadingStep();
  // True where pictures are drawn through their palettes: the 2D path. The
  // 3D path makes its textures from the pixels. By default the
  // application's display decides.
  virtual bool DrawsThroughPalettes();
};

// What a test or a tool sees of one entry.
struct ResourceEntryView {
  bool found = false;
  int32_t refCount = 0;
  bool permanent = false;
  bool loaded = false;
  std::vector<ResourceOwner> owners;
};

class ResourceCache {
 public:
  // Null host: the application's.
  explicit ResourceCache(ResourceCacheHost* host = nullptr);
  virtual ~ResourceCache();
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // Empties both lists and reserves room for 1000 images and 10 fonts.
  void Init();
  // With preloadOnly: the preload entries of every group, each under its
  // own group's name. Otherwise every entry of the first group of that name.
  void LoadGroup(const std::string& listPath, const std::string& group, bool preloadOnly);
  // The elements LoadGroup with the same arguments goes through (counting a
  // font that the framework already holds, which LoadGroup skips).
  int32_t CountResources(const std::string& listPath, const std::string& group, bool preloadOnly);
  static int32_t CountGroupElement(const ResourceListGroup& group, bool preloadOnly);
  // The list as read at its first use: the game reads it for every group it
  // counts or loads, and it does not change while the game runs. FreeAll
  // forgets it.
  std::shared_ptr<const ResourceListFile> GetResourceList(const std::string& listPath);

  MemoryImage* GetImage(const std::string& id);
  ImageFont* GetFont(const std::string& id);
  void ReleaseGroup(const std::string& group);
  // The image of a path, acquired under owner id "_" and group "_".
  MemoryImage* GetImageByPath(const std::string& path, bool permanent);
  // Frees the image's entry whatever its count and owners.
  void ReleaseImage(MemoryImage* image);
  void FreeAll();

  ResourceEntryView ViewImageEntry(const std::string& path);
  ResourceEntryView ViewFontEntry(const std::string& path);
  size_t GetImageEntryCount();
  size_t GetFontEntryCount();

 private:
  void LoadGroupElement(const ResourceListGroup& group, const std::string& groupName, bool preloadOnly);
  MemoryImage* AcquireImage(const std::string& path, bool permanent, const std::string& id,
                            const std::string& group, int32_t cols, int32_t rows);
  void AcquireFont(const std::string& path, bool permanent, const std::string& id, const std::string& group);

  std::unique_ptr<ResourceCacheHost> mDefaultHost;
  ResourceCacheHost* mHost;
  std::mutex mLock;
  ResourceEntryList<MemoryImage> mImages;
  ResourceEntryList<ImageFont> mFonts;
  std::mutex mListLock;
  std::map<std::string, std::shared_ptr<const ResourceListFile>> mLists;  // guarded by mListLock
};

// The game's one cache, or null before the game application made it.
extern ResourceCache* gResourceCache;

// The cache's image loading: no path gives null; a "loc\" path is read from
// the language folder; the image gets texture option 8 and one cel row, and
// becomes a palette image when it has at most 256 colours.
MemoryImage* LoadCacheImage(const std::string& path, ResourceCacheHost* host = nullptr);
// A new image font of the application and the descriptor path.
ImageFont* CreateImageFont(const std::string& path, ResourceCacheHost* host = nullptr);
// Deletes an image through its virtual destructor; nothing for null.
void DeleteImage(MemoryImage* image);

}  // namespace Orvo
