// Looping sounds of game objects and mini-games, kept as "LOOP_SND_" records
// in their properties: stopped when the game screen hides the scene and
// started again when it is shown or the game is reloaded.

#include "core/util/StringUtils.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/services/MiniGameServices.h"

namespace Orvo {
namespace {

constexpr char kLoopPrefix[] = "LOOP_SND_";
constexpr size_t kLoopPrefixLength = sizeof(kLoopPrefix) - 1;
constexpr char kVolumePrefix[] = "LOOP_SND_VOL_";

bool KeepsLoopSounds(const SceneObject& o) { return o.IsGameObject() || o.IsMiniGame(); }

// The sound ids whose record is exactly "1", in name order.
std::vector<std::string> RunningLoops(const SceneObject& o) {
  std::vector<std::string> ids;
  for (auto it = o.mProperties.lower_bound(kLoopPrefix);
       it != o.mProperties.end() && it->first.compare(0, kLoopPrefixLength, kLoopPrefix) == 0; ++it) {
    if (it->second == "1") ids.push_back(it->first.substr(kLoopPrefixLength));
  }
  return ids;
}

void StartLoops(SceneObject& o, MiniGameServices& game) {
  if (!o.mEffectiveVisible) return;
  if (KeepsLoopSounds(o)) {
    for (const std::string& id : RunningLoops(o)) {
      double volume = 0.0;
      ParseDouble(GetProperty(o, kVolumePrefix + id), &volume);
      game.PlaySound(id, NarrowToFloat(volume), true, true);
    }
  }
  for (SceneObject* c = o.FirstChild(); c != nullptr; c = c->NextSibling()) StartLoops(*c, game);
}

void StopLoops(SceneObject& o, MiniGameServices& game) {
  if (KeepsLoopSounds(o)) {
    for (const std::string& id : RunningLoops(o)) game.StopSound(id);
  }
  for (SceneObject* c = o.FirstChild(); c != nullptr; c = c->NextSibling()) StopLoops(*c, game);
}

}  // namespace

void SceneObject::StartLoopSound(const std::string& soundId, float volume, int32_t loop) {
  MiniGameServices* game = GetMiniGameServices();
  if (game == nullptr) return;
  if (mEffectiveVisible) game->PlaySound(soundId, volume, loop != 0, loop != 0);
  SetProperty(kLoopPrefix + soundId, "1");
  // A one-shot sound keeps a token volume in its record.
  SetProperty(kVolumePrefix + soundId, FormatString("%f", loop != 0 ? volume : 0.002f));
}

void SceneObject::StopLoopSound(const std::string& soundId) {
  MiniGameServices* game = GetMiniGameServices();
  if (game == nullptr) return;
  game->StopSound(soundId);
  SetProperty(kLoopPrefix + soundId, "0");
}

void SceneObject::StartLoopSoundsTree() {
  if (MiniGameServices* game = GetMiniGameServices()) StartLoops(*this, *game);
}

void SceneObject::StopLoopSoundsTree() {
  if (MiniGameServices* game = GetMiniGameServices()) StopLoops(*this, *game);
}

}  // namespace Orvo
