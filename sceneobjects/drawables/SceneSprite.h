#pragma once

// Scene type "sprite": one image of the game's resource cache, or one cell of
// an image sheet, drawn on the polygon's quad through the world matrix and
// tinted by the effective colour. Keys switch the cell and can clip the
// picture to a rectangle of the cell (frame animations and wipes). The sprite
// also answers pixel-exact hit tests and picks random opaque points.
//
// The source rectangle always lies inside the image: a cell beyond the
// image's grid shows only the part of it that is image, and nothing when
// there is none.

#include <cstdint>
#include <string>

#include "render/image/Rect.h"
#include "sceneobjects/drawables/ScenePolygon.h"
#include "sceneobjects/drawables/SceneSpriteKey.h"

namespace Orvo {

class Image;

class SceneSprite : public ScenePolygon {
 public:
  SceneSprite(AnimationCore* owner, bool init);
  // The image belongs to the resource cache.
  ~SceneSprite() override;

  SceneObjectKey* CreateKey() override;
  void ApplyKey(const SceneObjectKey* key) override;
  // Keeps the source rectangle and the clip quad.
  void Reset() override;
  // "texture" and "texture_clip" (which also stays a property).
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Looks the image up again when it was missing at load.
  void ResolveResources() override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  int32_t UpdatesUntilChange() const override;
  bool HitTest(int32_t x, int32_t y) override;
  bool GetRandomPoint(ScenePoint* point) override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;
  // The mesh of a dissolve or rise over the source rectangle.
  void StartDissolve(const SceneEffect* effect, cParticleSystem* particles) override;

  // The pixel under a scene point, within a given source rectangle whose
  // centre is the local origin: a hit when its alpha is not 0.
  bool HitTestRect(int32_t x, int32_t y, const IntRect& source);
  // By resource id; the empty name drops the image. The first key takes the
  // cell size and cell (0, 0), and the change shows at once.
  void SetTexture(const std::string& name);
  void SetImage(Image* image);

  // The cell rectangle, cut to the image.
  IntRect CellSourceRect(int32_t column, int32_t row) const;
  // Source rectangle and clip quad for a clip rectangle within a cell.
  void ComputeClip(int32_t column, int32_t row, const IntRect& clip);

  Image* mImage = nullptr;
  std::string mTextureName;
  bool mClip = false;
  IntRect mSourceRect;
  SceneQuad mClipQuad;
  int32_t mCellColumn = 0;
  int32_t mCellRow = 0;

 private:
  // Rewinds the subtree and recomputes colours and matrices.
  void ShowFirstKeyNow();
};

}  // namespace Orvo
