// The sound key: command, volume and pan on top of the base key.

#include "sceneobjects/sound/SceneSoundKey.h"

#include "core/util/StringUtils.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {

// Stores the sound part of a key frame and blends it between two frames. Reset, CopyFrom and
// Interpolate let the base key do its part first and then treat the command, volume and pan; a
// source key of another type leaves these three unchanged.
SceneSoundKey::SceneSoundKey(bool init) : SceneObjectKey(false) {
  if (init) Reset();
}

void SceneSoundKey::Reset() {
  SceneObjectKey::Reset();
  mCommand = 0;
  mVolume = 1.0f;
  mPan = 0.0f;
}

bool SceneSoundKey::CopyFrom(const SceneObjectKey* key) {
  // When the base refuses the copy, the sound fields are not touched.
  if (!SceneObjectKey::CopyFrom(key)) return false;
  if (const auto* sound = dynamic_cast<const SceneSoundKey*>(key)) {
    mCommand = sound->mCommand;
    mVolume = sound->mVolume;
    mPan = sound->mPan;
  }
  return true;
}

bool SceneSoundKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  SceneObjectKey::Interpolate(a, b, t);
  const auto* from = dynamic_cast<const SceneSoundKey*>(&a);
  const auto* to = dynamic_cast<const SceneSoundKey*>(&b);
  if (from == nullptr || to == nullptr) return true;
  mCommand = from->mCommand;
  // Volume 1.0 blending to 0.5 is 0.75 at t = 0.5; t = 0 gives the earlier key's value.
  mVolume = from->mVolume + t * (to->mVolume - from->mVolume);
  mPan = from->mPan + t * (to->mPan - from->mPan);
  return true;
}

bool SceneSoundKey::SetAttribute(const std::string& name, const std::string& value) {
  // Both names write the same field, so the one set last counts.
  if (name == "sound_start" || name == "sound_cmd") return ParseInt(value, &mCommand);
  if (name == "sound_volume") return ParseFloat(value, &mVolume);
  if (name == "sound_pan") return ParseFloat(value, &mPan);
  return SceneObjectKey::SetAttribute(name, value);
}

}  // namespace Orvo
