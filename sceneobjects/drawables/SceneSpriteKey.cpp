// The sprite key: sheet cell and clip rectangle on top of the polygon key.

#include "sceneobjects/drawables/SceneSpriteKey.h"

#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/KeyIntegers.h"

namespace Orvo {

namespace {
// Carries the sheet cell and clip rectangle from the scene's attributes, through copying and
// blending, to SceneSprite::ApplyKey. The polygon key handles the quad and whatever this key does
// not know.
constexpr char kCellSeparators[] = "; ";
}  // namespace

SceneSpriteKey::SceneSpriteKey(bool init) : ScenePolygonKey(false) {
  // In a constructor this call reaches this class's Reset, which runs the base's as well, so the
  // base is built with false.
  if (init) Reset();
}

void SceneSpriteKey::Reset() {
  ScenePolygonKey::Reset();
  mCellColumn = 0;
  mCellRow = 0;
  mClipRect = IntRect();
}

bool SceneSpriteKey::CopyFrom(const SceneObjectKey* key) {
  if (!ScenePolygonKey::CopyFrom(key)) return false;
  // Another kind of key still hands over its polygon part, and the copy counts as done.
  if (const auto* sprite = dynamic_cast<const SceneSpriteKey*>(key)) {
    mCellColumn = sprite->mCellColumn;
    mCellRow = sprite->mCellRow;
    mClipRect = sprite->mClipRect;
  }
  return true;
}

bool SceneSpriteKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  ScenePolygonKey::Interpolate(a, b, t);
  const auto* from = dynamic_cast<const SceneSpriteKey*>(&a);
  const auto* to = dynamic_cast<const SceneSpriteKey*>(&b);
  // The base part is already blended; cell and clip keep their values.
  if (from == nullptr || to == nullptr) return true;
  mCellColumn = StepInteger(from->mCellColumn, to->mCellColumn, t);
  mCellRow = StepInteger(from->mCellRow, to->mCellRow, t);
  mClipRect.mX = StepInteger(from->mClipRect.mX, to->mClipRect.mX, t);
  mClipRect.mY = StepInteger(from->mClipRect.mY, to->mClipRect.mY, t);
  mClipRect.mWidth = StepInteger(from->mClipRect.mWidth, to->mClipRect.mWidth, t);
  mClipRect.mHeight = StepInteger(from->mClipRect.mHeight, to->mClipRect.mHeight, t);
  return true;
}

bool SceneSpriteKey::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "texture_cell") {
    // Starts from the current cell, so a number the parser does not write keeps its old value even
    // when the result is false.
    int32_t cell[2] = {mCellColumn, mCellRow};
    const bool ok = ParseIntPair(value, kCellSeparators, cell);
    mCellColumn = cell[0];
    mCellRow = cell[1];
    return ok;
  }
  if (name == "clip_rect") {
    // Seeded with the current rectangle for the same reason.
    int32_t rect[4] = {mClipRect.mX, mClipRect.mY, mClipRect.mWidth, mClipRect.mHeight};
    const bool ok = ParseIntQuad(value, kCellSeparators, rect);
    mClipRect = IntRect(rect[0], rect[1], rect[2], rect[3]);
    return ok;
  }
  return ScenePolygonKey::SetAttribute(name, value);
}

}  // namespace Orvo
