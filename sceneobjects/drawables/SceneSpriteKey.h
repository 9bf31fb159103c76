#pragma once

// The sprite's key frame: the polygon key plus the sheet cell to show and a
// clip rectangle within that cell. Blending steps the integers through the
// values in between, so a segment over several cells plays them in turn.

#include <cstdint>
#include <string>

#include "render/image/Rect.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"

namespace Orvo {

class SceneSpriteKey : public ScenePolygonKey {
 public:
  explicit SceneSpriteKey(bool init = true);

  void Reset() override;
  bool CopyFrom(const SceneObjectKey* key) override;
  bool Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) override;
  // "texture_cell" (column; row) and "clip_rect" (x; y; width; height).
  bool SetAttribute(const std::string& name, const std::string& value) override;

  int32_t mCellColumn = 0;
  int32_t mCellRow = 0;
  IntRect mClipRect;
};

}  // namespace Orvo
