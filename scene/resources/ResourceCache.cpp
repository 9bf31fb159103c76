// Loading, sharing, looking up and releasing the game's images and fonts.
#include "scene/resources/ResourceCache.h"

#include <set>

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "render/d3d/D3DTextureGrid.h"
#include "render/display/DDImage.h"
#include "render/font/FontServices.h"
#include "render/font/ImageFont.h"
#include "render/image/files/DecodeAhead.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceList.h"
#include "scene/services/LanguageFolder.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

// Reads resource lists and keeps the images and fonts they name in two entry lists, one for each
// kind. LoadGroup fetches the parsed list, may start decoding ahead on worker threads, then
// acquires the entries in order; the acquire step loads a file through the host only if its path
// is not listed yet. mLock guards the entries and mListLock the parsed lists, and the two are not
// held together. Releasing a group, releasing an image, Init and FreeAll can free entries and so
// end the life of pointers handed out earlier.
ResourceCache* gResourceCache = nullptr;

MemoryImage* ResourceCacheHost::LoadImageFile(const std::string& path) {
  return gApp != nullptr ? gApp->LoadDisplayImage(path, false) : nullptr;
}

// The typed null selects the constructor that takes a FontServices pointer. The caller owns the
// new font.
ImageFont* ResourceCacheHost::LoadFontFile(const std::string& path) {
  return new ImageFont(static_cast<FontServices*>(nullptr), path);
}

// Without an application or its resource manager the answer is false, so the cache loads the font
// itself.
bool ResourceCacheHost::HasFrameworkFont(const std::string& id) {
  return gApp != nullptr && gApp->mResourceManager != nullptr && gApp->mResourceManager->GetFont(id) != nullptr;
}

void ResourceCacheHost::CountLoadingStep() {
  if (gApp != nullptr) ++gApp->mLoadingTasksDone;
}

// Without an application the 2D path is assumed.
bool ResourceCacheHost::DrawsThroughPalettes() { return gApp == nullptr || !gApp->Is3DAccelerated(); }

// The caller owns the result. Redirection happens only here, at reading time, so cache entries
// stay keyed by the path as listed.
MemoryImage* LoadCacheImage(const std::string& path, ResourceCacheHost* host) {
  if (path.empty()) return nullptr;
  ResourceCacheHost fallback;
  ResourceCacheHost& loader = host != nullptr ? *host : fallback;
  MemoryImage* image = loader.LoadImageFile(RedirectLanguagePath(path));
  if (image == nullptr) return nullptr;
  // Adds the flag to the options the loader set instead of replacing them.
  image->SetTextureOptions(image->GetTextureOptions() | kTextureNever565);
  image->SetCelRows(1);
  // The 3D path would expand a palette back into pixels for its textures.
  if (loader.DrawsThroughPalettes()) image->ConvertToPalette();
  return image;
}

ImageFont* CreateImageFont(const std::string& path, ResourceCacheHost* host) {
  ResourceCacheHost fallback;
  return (host != nullptr ? host : &fallback)->LoadFontFile(path);
}

// Callers that see only the forward declaration of MemoryImage cannot delete it properly; here the
// full type is known, so its destructor runs.
void DeleteImage(MemoryImage* image) { delete image; }

// A host passed in is borrowed and must outlive the cache. mDefaultHost stays null in that case,
// which LoadGroup uses to tell the two apart.
ResourceCache::ResourceCache(ResourceCacheHost* host) {
  if (host == nullptr) mDefaultHost = std::make_unique<ResourceCacheHost>();
  mHost = host != nullptr ? host : mDefaultHost.get();
}

// Defined here because the entry lists delete MemoryImage and ImageFont objects, which the header
// only declares.
ResourceCache::~ResourceCache() = default;

// Frees everything held, permanent entries included, but keeps the parsed lists.
void ResourceCache::Init() {
  std::lock_guard<std::mutex> lock(mLock);
  mImages.Clear();
  mFonts.Clear();
  mImages.Reserve(1000);
  mFonts.Reserve(10);
}

// The file is read under mListLock, so two threads asking at once read it a single time. A list
// that came back with an error is kept too and is not read again until FreeAll.
std::shared_ptr<const ResourceListFile> ResourceCache::GetResourceList(const std::string& listPath) {
  std::lock_guard<std::mutex> hold(mListLock);
  std::shared_ptr<const ResourceListFile>& list = mLists[listPath];
  if (!list) list = std::make_shared<const ResourceListFile>(ReadResourceList(listPath));
  return list;
}

// A list error is only logged; the groups that were read still load. An unknown group name loads
// nothing.
void ResourceCache::LoadGroup(const std::string& listPath, const std::string& group, bool preloadOnly) {
  // This reference keeps the list alive for the group pointers collected below, even if FreeAll
  // runs on another thread meanwhile.
  const std::shared_ptr<const ResourceListFile> shared = GetResourceList(listPath);
  const ResourceListFile& list = *shared;
  if (!list.error.empty()) DebugLog("%s", list.error);
  std::vector<const ResourceListGroup*> groups;
  if (preloadOnly) {
    for (const ResourceListGroup& g : list.groups) groups.push_back(&g);
  } else if (const ResourceListGroup* g = list.FindGroup(group)) {
    groups.push_back(g);
  }
  // The pictures not held yet are decoded on worker threads while the
  // entries are acquired in order below. Only where the cache loads through
  // the application's picture loader: a host of its own may not read files.
  std::vector<std::string> ahead;
  if (mDefaultHost && gApp != nullptr) {
    // Held for the search only: AcquireImage locks the same mutex later, and std::mutex cannot be
    // locked twice by one thread. Paths are compared as listed, and the set keeps a picture named
    // by several items from being decoded twice.
    std::lock_guard<std::mutex> lock(mLock);
    std::set<std::string> listed;
    for (const ResourceListGroup* g : groups)
      for (const ResourceListItem& item : g->items)
        if (item.kind == ResourceListItem::Kind::kImage && (!preloadOnly || item.preload) &&
            mImages.FindByPath(item.path) == nullptr && listed.insert(item.path).second)
          ahead.push_back(RedirectLanguagePath(item.path));
  }
  const unsigned workers = ImageLib::DecodeAhead::WorkersToUse();
  // One picture gains nothing from a worker: the loader would wait for it.
  std::unique_ptr<ImageLib::DecodeAhead> decoding;
  // The object lives until the function returns, so it outlasts the loop that acquires the
  // entries. With no workers the entries simply load one after another.
  if (ahead.size() > 1 && workers > 0) decoding = std::make_unique<ImageLib::DecodeAhead>(std::move(ahead), workers);
  for (const ResourceListGroup* g : groups) LoadGroupElement(*g, preloadOnly ? g->id : group, preloadOnly);
}

// Goes through the same cached list as LoadGroup, so counting before loading costs no second read.
// An unknown group counts as 0.
int32_t ResourceCache::CountResources(const std::string& listPath, const std::string& group, bool preloadOnly) {
  const std::shared_ptr<const ResourceListFile> shared = GetResourceList(listPath);
  const ResourceListFile& list = *shared;
  int32_t count = 0;
  if (preloadOnly) {
    for (const ResourceListGroup& g : list.groups) count += CountGroupElement(g, true);
  } else if (const ResourceListGroup* g = list.FindGroup(group)) {
    count = CountGroupElement(*g, false);
  }
  return count;
}

int32_t ResourceCache::CountGroupElement(const ResourceListGroup& group, bool preloadOnly) {
  int32_t count = 0;
  for (const ResourceListItem& item : group.items)
    if (!preloadOnly || item.preload) ++count;
  return count;
}

// An item's preload mark makes its entry permanent even when its group is loaded in the ordinary
// way. The loading step is counted whether or not the file could be loaded, so a failed file does
// not hold the count back.
void ResourceCache::LoadGroupElement(const ResourceListGroup& group, const std::string& groupName,
                                     bool preloadOnly) {
  for (const ResourceListItem& item : group.items) {
    if (preloadOnly && !item.preload) continue;
    if (item.kind == ResourceListItem::Kind::kImage) {
      AcquireImage(item.path, item.preload, item.id, groupName, item.cols, item.rows);
      mHost->CountLoadingStep();
    } else if (!mHost->HasFrameworkFont(item.id)) {
      AcquireFont(item.path, item.preload, item.id, groupName);
      mHost->CountLoadingStep();
    }
  }
}

namespace {

// One more reference to the path's entry under (id, group). The file is read
// without the lock; when another thread lists the path meanwhile, its entry
// wins and this copy goes.
template <typename T, typename Load>
T* AcquireEntry(std::unique_lock<std::mutex>& lock, ResourceEntryList<T>& list, const std::string& path,
                bool permanent, const std::string& id, const std::string& group, Load load) {
  // Must be called with the lock held and returns with it held.
  std::unique_ptr<T> loaded;
  if (list.FindByPath(path) == nullptr) {
    // Reading can take long, so look-ups on other threads go on meanwhile. The list may change in
    // that time, which is why Acquire searches for the path again after relocking.
    lock.unlock();
    loaded.reset(load(path));
    lock.lock();
  }
  // A failed load is listed as well, with a null object; later calls find that entry and do not
  // try the file again until it is freed.
  return list.Acquire(path, permanent, id, group, loaded)->object.get();
}

}  // namespace

MemoryImage* ResourceCache::AcquireImage(const std::string& path, bool permanent, const std::string& id,
                                         const std::string& group, int32_t cols, int32_t rows) {
  std::unique_lock<std::mutex> lock(mLock);
  MemoryImage* image = AcquireEntry(lock, mImages, path, permanent, id, group,
                                    [this](const std::string& p) { return LoadCacheImage(p, mHost); });
  // Also applies to an image that was already held, so the last caller with positive counts sets
  // the cel layout for everyone sharing it. Zero counts leave the layout as it is.
  if (image != nullptr && cols > 0 && rows > 0) {
    image->SetCelRows(rows);
    image->SetCelColumns(cols);
  }
  return image;
}

void ResourceCache::AcquireFont(const std::string& path, bool permanent, const std::string& id,
                                const std::string& group) {
  std::unique_lock<std::mutex> lock(mLock);
  AcquireEntry(lock, mFonts, path, permanent, id, group,
               [this](const std::string& p) { return CreateImageFont(p, mHost); });
}

// Null means either an unknown id or an entry whose file failed to load. The search walks the
// entries one by one.
MemoryImage* ResourceCache::GetImage(const std::string& id) {
  std::lock_guard<std::mutex> lock(mLock);
  auto* entry = mImages.FindById(id);
  return entry != nullptr ? entry->object.get() : nullptr;
}

// Knows only the cache's own fonts: one that LoadGroupElement left to the framework is not found
// here.
ImageFont* ResourceCache::GetFont(const std::string& id) {
  std::lock_guard<std::mutex> lock(mLock);
  auto* entry = mFonts.FindById(id);
  return entry != nullptr ? entry->object.get() : nullptr;
}

// An image named once by each of two groups has a count of 2; releasing the first group leaves 1
// and the image stays, releasing the second frees it.
void ResourceCache::ReleaseGroup(const std::string& group) {
  std::lock_guard<std::mutex> lock(mLock);
  mImages.ReleaseGroup(group);
  mFonts.ReleaseGroup(group);
}

// Each call adds a reference, while the owner pair is stored once.
MemoryImage* ResourceCache::GetImageByPath(const std::string& path, bool permanent) {
  return AcquireImage(path, permanent, "_", "_", 0, 0);
}

// Frees permanent entries too. Null, or an image the cache does not hold, changes nothing.
void ResourceCache::ReleaseImage(MemoryImage* image) {
  std::lock_guard<std::mutex> lock(mLock);
  mImages.ReleaseObject(image);
}

// The inner scope drops mLock before mListLock is taken, so the two are not nested and no lock
// order is needed. Permanent entries go as well, and the next GetResourceList reads its file
// afresh.
void ResourceCache::FreeAll() {
  {
    std::lock_guard<std::mutex> lock(mLock);
    mImages.Clear();
    mFonts.Clear();
  }
  std::lock_guard<std::mutex> hold(mListLock);
  mLists.clear();
}

namespace {

// The caller holds mLock. The owners are copied, so the view stays usable after the lock is gone;
// found without loaded means the file failed to load.
template <typename T>
ResourceEntryView View(const ResourceEntryList<T>& list, const std::string& path) {
  ResourceEntryView view;
  if (const auto* entry = list.FindByPath(path)) {
    view.found = true;
    view.refCount = entry->refCount;
    view.permanent = entry->permanent;
    view.loaded = entry->object != nullptr;
    view.owners = entry->owners;
  }
  return view;
}

}  // namespace

ResourceEntryView ResourceCache::ViewImageEntry(const std::string& path) {
  std::lock_guard<std::mutex> lock(mLock);
  return View(mImages, path);
}

ResourceEntryView ResourceCache::ViewFontEntry(const std::string& path) {
  std::lock_guard<std::mutex> lock(mLock);
  return View(mFonts, path);
}

// Includes entries whose load failed.
size_t ResourceCache::GetImageEntryCount() {
  std::lock_guard<std::mutex> lock(mLock);
  return mImages.Entries().size();
}

size_t ResourceCache::GetFontEntryCount() {
  std::lock_guard<std::mutex> lock(mLock);
  return mFonts.Entries().size();
}

}  // namespace Orvo
