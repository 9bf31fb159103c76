#pragma once

// Scene type "sound": an invisible object driven by its own animation. A key
// with command 1 starts the sound effect afresh, command 2 stops it; between
// keys the effect's volume and pan follow the blended keys. The instance is
// given back at a stop key, when the animation stops and with the object.

#include <cstdint>
#include <string>

#include "app/sound/SoundManager.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/sound/SceneSoundKey.h"

namespace Orvo {

class SceneSound : public SceneObject {
 public:
  SceneSound(AnimationCore* owner, bool init);
  // Releases a held instance.
  ~SceneSound() override;

  void OnPlayerEvent(SceneObjectPlayer* player, int code) override;
  SceneObjectKey* CreateKey() override;
  void ApplyKey(const SceneObjectKey* key) override;
  // Forgets (does not release) a held instance.
  void Reset() override;
  // "sound": the resource id of the effect.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Looks the sound id up again unless an instance is held.
  void ResolveResources() override;

  SoundInstanceRef mInstance;
  std::string mSoundName;
  int32_t mSoundId = -1;
  int32_t mCommand = 0;
  float mVolume = 1.0f;
  float mPan = 0.0f;

 private:
  void ReleaseInstance();
};

// The sound id of a sound resource of the application's resource manager;
// -1 when there is no application, or the id is unknown or not loaded.
int32_t FindSoundResourceId(const std::string& id);

}  // namespace Orvo
