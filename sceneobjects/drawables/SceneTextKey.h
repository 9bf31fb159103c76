#pragma once

// The text object's key frame: the polygon key plus the part of the text
// that shows (a begin index and a length, -1 to the end). Blending steps the
// length character by character, which gives the typewriter reveal.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/ScenePolygonKey.h"

namespace Orvo {

class SceneTextKey : public ScenePolygonKey {
 public:
  explicit SceneTextKey(bool init = true);

  void Reset() override;
  bool CopyFrom(const SceneObjectKey* key) override;
  bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) override;
  // "text_begin_index" and "text_length".
  bool SetAttribute(const std::string& name, const std::string& value) override;

  int32_t mBeginIndex = 0;
  int32_t mLength = -1;
};

}  // namespace Orvo
