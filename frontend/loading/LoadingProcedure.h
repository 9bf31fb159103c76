#pragma once

// What the loading thread does while the loading screen shows: the
// framework's resource group "Game" one resource at a time, the game's
// resource-list groups the start needs, the binding of every sound id and
// the registration of the music tracks, ending with the menu music fading
// in. It counts its progress in the application's two counters and looks at
// the quit flag after every framework resource. It never touches the window:
// an error comes back in the outcome for the main thread to show.

#include <cstdint>
#include <string>

namespace Orvo {

class MusicInterface;
class ResourceCache;
class ResourceManager;

inline constexpr const char* kFrameworkGameGroup = "Game";
inline constexpr const char* kGameResourceList = "data\\resources.xml";
inline constexpr double kLoadingMusicFadeInSpeed = 0.02;

// What the procedure works on; the application object implements it.
class LoadingHost {
 public:
  virtual ~LoadingHost() = default;
  virtual ResourceManager& GetFrameworkResources() = 0;
  // The game's resource cache; null skips the resource list.
  virtual ResourceCache* GetGameResources() = 0;
  // Null: no music.
  virtual MusicInterface* GetMusic() = 0;
  virtual void SetLoadingTotal(int32_t total) = 0;
  virtual void SetLoadingDone(int32_t done) = 0;
  virtual void AddLoadingDone() = 0;
  virtual bool IsQuitting() = 0;
};

struct LoadingOutcome {
  bool quit = false;    // ended early because the application quits
  bool failed = false;  // a resource or a sound id was missing
  std::string error;    // the resource manager's error text when failed
};

// The resources LoadNextResource goes through for the group: every one of
// the group not made by the program and not loaded yet.
int32_t CountGroupResourcesToLoad(const ResourceManager& resources, const std::string& group);

LoadingOutcome RunLoadingProcedure(LoadingHost& host);

}  // namespace Orvo
