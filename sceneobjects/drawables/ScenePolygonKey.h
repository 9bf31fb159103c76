#pragma once

// The key frame of the polygon family: the base key plus the quad of the
// object at that frame. Sprites, texts and every other object drawn on a
// quad extend this key.

#include <string>

#include "scene/animation/SceneObjectKey.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class ScenePolygonKey : public SceneObjectKey {
 public:
  explicit ScenePolygonKey(bool init = true);

  void Reset() override;
  bool CopyFrom(const SceneObjectKey* key) override;
  // Corners blend linearly (t may pass 1).
  bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) override;
  // "quad"; other names go to the base key.
  bool SetAttribute(const std::string& name, const std::string& value) override;

  SceneQuad mQuad;
};

// Eight numbers, x and y of corners 0 to 3, split at every ';' and ' '.
// Each coordinate is stored as soon as it parses; a missing or bad token
// ends the parse with false and leaves the corners read so far written.
bool ParseQuad(const std::string& value, SceneQuad* quad);

}  // namespace Orvo
