#pragma once

// The sound object's key frame: a command (1 play, 2 stop, anything else
// nothing) and the volume and pan that the effect has at that frame. Volume
// and pan blend between keys; the command is the earlier key's.

#include <cstdint>
#include <string>

#include "scene/animation/SceneObjectKey.h"

namespace Orvo {

class SceneSoundKey : public SceneObjectKey {
 public:
  explicit SceneSoundKey(bool init = true);

  void Reset() override;
  bool CopyFrom(const SceneObjectKey* key) override;
  bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) override;
  // "sound_start" and "sound_cmd" (command), "sound_volume", "sound_pan".
  bool SetAttribute(const std::string& name, const std::string& value) override;

  int32_t mCommand = 0;
  float mVolume = 1.0f;
  // -1 left .. 1 right.
  float mPan = 0.0f;
};

}  // namespace Orvo
