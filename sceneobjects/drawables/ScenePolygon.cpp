// The filled polygon and the quad geometry of its family.

#include "sceneobjects/drawables/ScenePolygon.h"

#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Stores a quad in local coordinates and fills it through the world matrix. Each applied polygon
// key replaces the quad with its own plus the stored corner offsets, and the getters return it as
// it is, shifted by position, or fully transformed.
ScenePolygon::ScenePolygon(AnimationCore* owner, bool init) : SceneObject(owner, false) {
  if (init) InitObject();
}

ScenePolygon::~ScenePolygon() = default;

SceneObjectKey* ScenePolygon::CreateKey() { return new ScenePolygonKey(true); }

void ScenePolygon::ApplyKey(const SceneObjectKey* key) {
  SceneObject::ApplyKey(key);
  // The sum starts from the key's quad, not from the current one, so offsets do not pile up over
  // repeated keys. A key of another type leaves the quad alone.
  if (const auto* polygonKey = dynamic_cast<const ScenePolygonKey*>(key)) mQuad = AddCornerOffsets(polygonKey->mQuad);
}

void ScenePolygon::Reset() {
  SceneObject::Reset();
  mQuad = SceneQuad();
  for (ScenePoint& offset : mCornerOffsets) offset = ScenePoint();
}

SceneQuad ScenePolygon::AddCornerOffsets(const SceneQuad& quad) const {
  SceneQuad out = quad;
  for (int k = 0; k < 4; ++k) {
    out.mCorners[k].mX += mCornerOffsets[k].mX;
    out.mCorners[k].mY += mCornerOffsets[k].mY;
  }
  return out;
}

void ScenePolygon::SetCornerOffsets(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  mCornerOffsets[0] = ScenePoint(x0, y0);
  mCornerOffsets[1] = ScenePoint(x1, y1);
  mCornerOffsets[2] = ScenePoint(x2, y2);
  mCornerOffsets[3] = ScenePoint(x3, y3);
}

void ScenePolygon::Draw(Graphics& g) {
  // Passing the current colourise setting back in leaves it unchanged.
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, g.GetColorizeImages());
  g.FillQuadTransformed(mQuad, mWorldMatrix);
}

SceneQuad ScenePolygon::GetLocalQuad() const { return mQuad; }

// Adds the combined position only; rotation and scale show up in GetWorldQuad.
SceneQuad ScenePolygon::GetPlacedQuad() const {
  SceneQuad out = mQuad;
  for (FloatPoint& corner : out.mCorners) {
    corner.mX += mCombinedTransform.mPosition.mX;
    corner.mY += mCombinedTransform.mPosition.mY;
  }
  return out;
}

SceneQuad ScenePolygon::GetWorldQuad() const {
  SceneQuad out;
  TransformSceneQuad(&out, mWorldMatrix, mQuad);
  return out;
}

SceneObject* ScenePolygon::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneObject::Clone(newId, newParent);
  // The cast also covers a null copy, which is then returned as it is.
  if (auto* polygon = dynamic_cast<ScenePolygon*>(copy)) {
    polygon->mQuad = mQuad;
    for (int k = 0; k < 4; ++k) polygon->mCornerOffsets[k] = mCornerOffsets[k];
  }
  return copy;
}

}  // namespace Orvo
