#pragma once

// Scene type "warp": the sprite's texture drawn on a grid of triangles whose
// points sway on sine waves (cloth, flags, curtains, reflections). The grid
// is built once after the scene is loaded and stepped by 10 ms at every
// update while the object is visible, so its time (and the fade-out of its
// waves) counts visible time only. It is a clickable game object: clicks,
// highlight and preset effects stay, only the picture is drawn otherwise.

#include <cstdint>
#include <memory>
#include <string>

#include "sceneobjects/game/SceneGameObject.h"
#include "sceneobjects/game/WarpGrid.h"

namespace Orvo {

class SceneWarp : public SceneGameObject {
 public:
  SceneWarp(AnimationCore* owner, bool init);
  ~SceneWarp() override;

  // The wave attributes ("_iNumX" .. "_iFadeDelay"); the rest go to the
  // game object.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  // Builds the grid; later attribute changes do not reach it.
  void OnLoaded() override;

  std::unique_ptr<WarpGrid> mGrid;
  int32_t mCellsX = 5;
  int32_t mCellsY = 5;
  WarpWaves mWaves;
};

}  // namespace Orvo
