#pragma once

// One loaded scene file, shared by the scene hosts that show it. Its objects
// reach their scene's name, cache key and a live host through it, since it
// lives as long as the tree it holds while a host may end earlier.

#include <string>

namespace Orvo {

class AnimationCore;

class AnimationContainer {
 public:
  virtual ~AnimationContainer() = default;

  // The scene name ("loc_03") and the lower-case key the cache keeps it by.
  const std::string& GetSceneName() const { return mSceneName; }
  const std::string& GetCacheKey() const { return mCacheKey; }
  // A host that holds the file now; null when none does.
  AnimationCore* GetHost() const { return mHost; }

  std::string mSceneName;
  std::string mCacheKey;
  AnimationCore* mHost = nullptr;
};

}  // namespace Orvo
