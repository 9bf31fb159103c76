#pragma once

// Scene type "water": the object's texture drawn with a second texture
// scrolling across it (ripples, reflections), through the two-texture
// drawing of the graphics context.

#include <cstdint>
#include <string>

#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneWater : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeWater;

  SceneWater(AnimationCore* owner, bool init);
  ~SceneWater() override;

  // "texture2_scale", "texture2_vel" (hundredths per update) and
  // "_imgTexture2" (the second image's id).
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  // Finds the second image.
  void OnInit() override;

  Image* mSecondImage = nullptr;  // not owned
  ScenePoint mTextureScale{1.0f, 1.0f};
  ScenePoint mTextureVelocity{0.0f, 0.0f};
  ScenePoint mTextureOffset{0.0f, 0.0f};
  std::string mSecondImageId;
};

}  // namespace Orvo
