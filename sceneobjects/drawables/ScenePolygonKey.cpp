// The polygon key and the parser of its "quad" attribute.

#include "sceneobjects/drawables/ScenePolygonKey.h"

#include "core/util/StringUtils.h"

namespace Orvo {

namespace {

// Reads, copies and blends the quad that a key carries for a polygon. The text form goes through
// ParseQuad, which draws its numbers one by one from NextToken. The key's methods run the base
// class's part as well and then handle the quad if the other key has one.
constexpr char kQuadSeparators[] = "; ";

// The next token of text at or after *pos, runs of separators skipped.
bool NextToken(const std::string& text, size_t* pos, std::string* token) {
  const size_t start = text.find_first_not_of(kQuadSeparators, *pos);
  if (start == std::string::npos) return false;
  size_t end = text.find_first_of(kQuadSeparators, start);
  // The last token has no separator after it and runs to the end of the text.
  if (end == std::string::npos) end = text.size();
  *token = text.substr(start, end - start);
  *pos = end;
  return true;
}

}  // namespace

// Takes eight numbers as x and y per corner, such as "0;0; 100;0; 100;50; 0;50". On failure the
// coordinates already read stay written, and text after the eighth number is ignored.
bool ParseQuad(const std::string& value, SceneQuad* quad) {
  size_t pos = 0;
  std::string token;
  for (FloatPoint& corner : quad->mCorners) {
    for (float* coordinate : {&corner.mX, &corner.mY}) {
      double number = 0.0;
      if (!NextToken(value, &pos, &token) || !ParseDouble(token, &number)) return false;
      *coordinate = static_cast<float>(number);
    }
  }
  return true;
}

ScenePolygonKey::ScenePolygonKey(bool init) : SceneObjectKey(false) {
  if (init) Reset();
}

void ScenePolygonKey::Reset() {
  SceneObjectKey::Reset();
  mQuad = SceneQuad();
}

bool ScenePolygonKey::CopyFrom(const SceneObjectKey* key) {
  if (!SceneObjectKey::CopyFrom(key)) return false;
  // A key without a quad still counts as copied; this key then keeps its own.
  if (const auto* polygon = dynamic_cast<const ScenePolygonKey*>(key)) mQuad = polygon->mQuad;
  return true;
}

bool ScenePolygonKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  SceneObjectKey::Interpolate(a, b, t);
  const auto* from = dynamic_cast<const ScenePolygonKey*>(&a);
  const auto* to = dynamic_cast<const ScenePolygonKey*>(&b);
  if (from == nullptr || to == nullptr) return true;
  for (int k = 0; k < 4; ++k) {
    const FloatPoint& p = from->mQuad.mCorners[k];
    const FloatPoint& q = to->mQuad.mCorners[k];
    // Each coordinate is blended linearly: from 10 to 30 at t = 0.25 gives 15.
    mQuad.mCorners[k] = ScenePoint(p.mX + t * (q.mX - p.mX), p.mY + t * (q.mY - p.mY));
  }
  return true;
}

bool ScenePolygonKey::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "quad") return ParseQuad(value, &mQuad);
  return SceneObjectKey::SetAttribute(name, value);
}

}  // namespace Orvo
