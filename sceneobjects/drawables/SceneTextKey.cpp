// The text key: shown range of the text on top of the polygon key.

#include "sceneobjects/drawables/SceneTextKey.h"

#include "core/util/StringUtils.h"
#include "sceneobjects/drawables/KeyIntegers.h"

namespace Orvo {

// Adds the shown range of a text to the polygon key and passes it through parsing, copying and
// blending to SceneText::ApplyKey. Each method lets the base handle the quad.
SceneTextKey::SceneTextKey(bool init) : ScenePolygonKey(false) {
  if (init) Reset();
}

void SceneTextKey::Reset() {
  ScenePolygonKey::Reset();
  mBeginIndex = 0;
  mLength = -1;
}

bool SceneTextKey::CopyFrom(const SceneObjectKey* key) {
  if (!ScenePolygonKey::CopyFrom(key)) return false;
  // A key of another kind gives only its polygon part, and the copy still succeeds.
  if (const auto* text = dynamic_cast<const SceneTextKey*>(key)) {
    mBeginIndex = text->mBeginIndex;
    mLength = text->mLength;
  }
  return true;
}

bool SceneTextKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  ScenePolygonKey::Interpolate(a, b, t);
  const auto* from = dynamic_cast<const SceneTextKey*>(&a);
  const auto* to = dynamic_cast<const SceneTextKey*>(&b);
  if (from == nullptr || to == nullptr) return true;
  mBeginIndex = StepInteger(from->mBeginIndex, to->mBeginIndex, t);
  // Here -1 is a plain number, not the end of the text, so a typewriter reveal needs counted
  // lengths in both keys.
  mLength = StepInteger(from->mLength, to->mLength, t);
  return true;
}

bool SceneTextKey::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "text_begin_index") return ParseInt(value, &mBeginIndex);
  if (name == "text_length") return ParseInt(value, &mLength);
  return ScenePolygonKey::SetAttribute(name, value);
}

}  // namespace Orvo
