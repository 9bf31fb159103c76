// The loading thread's procedure.

#include "frontend/loading/LoadingProcedure.h"

#include "app/resources/ResourceManager.h"
#include "app/sound/music/MusicInterface.h"
#include "frontend/loading/MusicTracks.h"
#include "frontend/loading/ResourceBinding.h"
#include "scene/resources/ResourceCache.h"

namespace Orvo {

namespace {

// The resource-list groups the start needs, counted and loaded in this order:
// the preload entries of every group, then all of "INTERFACE" and "Menu".
struct ListGroup {
  const char* name;
  bool preloadOnly;
};
constexpr ListGroup kListGroups[] = {{"", true}, {"INTERFACE", false}, {"Menu", false}};

bool IsLoaded(const ResourceManager::BaseRes& res) {
  switch (res.mType) {
    case ResourceManager::ResType_Image:
      return static_cast<const ResourceManager::ImageRes&>(res).mImage.GetImage() != nullptr;
    case ResourceManager::ResType_Sound:
      return static_cast<const ResourceManager::SoundRes&>(res).mSoundId != -1;
    case ResourceManager::ResType_Font:
      return static_cast<const ResourceManager::FontRes&>(res).mFont != nullptr;
  }
  return false;
}

}  // namespace

int32_t CountGroupResourcesToLoad(const ResourceManager& resources, const std::string& group) {
  int32_t count = 0;
  for (const ResourceManager::ResMap* map : {&resources.GetImageMap(), &resources.GetSoundMap(), &resources.GetFontMap()}) {
    for (const auto& entry : *map) {
      const auto& res = entry.second;
      if (res->mResGroup == group && !res->mFromProgram && !IsLoaded(*res)) ++count;
    }
  }
  return count;
}

LoadingOutcome RunLoadingProcedure(LoadingHost& host) {
  LoadingOutcome outcome;
  ResourceManager& resources = host.GetFrameworkResources();
  ResourceCache* cache = host.GetGameResources();
  host.SetLoadingDone(0);
  // Every resource of the group is counted, not only its sounds, so that the
  // bar does not fill before the group has loaded.
  int32_t total = CountGroupResourcesToLoad(resources, kFrameworkGameGroup);
  resources.StartLoadResources(kFrameworkGameGroup);
  if (cache != nullptr) {
    for (const ListGroup& group : kListGroups) total += cache->CountResources(kGameResourceList, group.name, group.preloadOnly);
  }
  host.SetLoadingTotal(total);

  while (resources.LoadNextResource()) {
    host.AddLoadingDone();
    if (host.IsQuitting()) {
      outcome.quit = true;
      return outcome;
    }
  }
  if (cache != nullptr) {
    for (const ListGroup& group : kListGroups) cache->LoadGroup(kGameResourceList, group.name, group.preloadOnly);
  }

  // The sounds are bound only when the group loaded without an error.
  std::string error;
  bool failed = resources.HadError();
  if (failed) {
    error = resources.GetErrorText();
  } else {
    failed = !BindGameSounds(resources, &error);
  }
  if (failed) {
    outcome.failed = true;
    outcome.error = error;
    return outcome;
  }

  MusicInterface* music = host.GetMusic();
  if (music == nullptr) return outcome;
  for (const MusicRegistration& track : kMusicRegistrations) music->LoadMusic(track.id, track.path);
  music->FadeIn(kMenuMusicTrack, 0, kLoadingMusicFadeInSpeed, false);
  return outcome;
}

}  // namespace Orvo
