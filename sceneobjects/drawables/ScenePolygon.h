#pragma once

// Scene type "polygon": a quad filled with the object's colour through its
// world matrix. Its quad is the geometry that every textured and text object
// inherits; each applied key sets it, plus four corner offsets that callers
// may add to every key.

#include <string>

#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/ScenePolygonKey.h"

namespace Orvo {

class ScenePolygon : public SceneObject {
 public:
  ScenePolygon(AnimationCore* owner, bool init);
  ~ScenePolygon() override;

  SceneObjectKey* CreateKey() override;
  // The quad becomes the key's quad plus the corner offsets.
  void ApplyKey(const SceneObjectKey* key) override;
  void Reset() override;
  // Only the 3D path fills polygons; elsewhere nothing is drawn.
  void Draw(Graphics& g) override;
  SceneQuad GetLocalQuad() const override;
  SceneQuad GetPlacedQuad() const override;
  SceneQuad GetWorldQuad() const override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;

  // Eight floats in corner order; they show from the next applied key on.
  virtual void SetCornerOffsets(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

  SceneQuad AddCornerOffsets(const SceneQuad& quad) const;

  SceneQuad mQuad;
  ScenePoint mCornerOffsets[4];
};

}  // namespace Orvo
