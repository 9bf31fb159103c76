// The water object: its attributes, the scroll of the second texture and
// the two-texture drawing (or the dissolve mesh while one runs).

#include "sceneobjects/game/SceneWater.h"

#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/services/GameLookups.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

// Draws the object's image together with a second one whose texture window slides a fixed step at
// each update. SetAttribute stores only the id of the second image; OnInit looks it up, so the id
// must be set by then. Draw needs both images and otherwise shows nothing.
SceneWater::SceneWater(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneWater::~SceneWater() = default;

bool SceneWater::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "texture2_scale" || name == "texture2_vel") {
    const bool scale = name == "texture2_scale";
    // The starting values are neutral: scale 1 and velocity 0 stand for components the parser does
    // not write.
    float pair[2] = {scale ? 1.0f : 0.0f, scale ? 1.0f : 0.0f};
    ParseFloatPair(value, ", ", pair);
    if (scale) {
      mTextureScale = ScenePoint(pair[0], pair[1]);
    } else {
      // A value of "5, 0" moves the window by 0.05 per update, so by 1.0 in 20 updates.
      mTextureVelocity = ScenePoint(pair[0] * 0.01f, pair[1] * 0.01f);
    }
    return true;
  }
  if (name == "_imgTexture2") {
    mSecondImageId = value;
    return true;
  }
  return SceneGameObject::SetAttribute(name, value);
}

void SceneWater::OnInit() {
  SceneGameObject::OnInit();
  mSecondImage = GetGameImageByName(mSecondImageId.c_str());
}

void SceneWater::Update(float dt) {
  SceneGameObject::Update(dt);
  // Runs while hidden as well, does not depend on dt, and lets the offset grow without wrapping
  // it.
  mTextureOffset.mX += mTextureVelocity.mX;
  mTextureOffset.mY += mTextureVelocity.mY;
}

void SceneWater::Draw(Graphics& g) {
  if (mImage == nullptr || mSecondImage == nullptr || !IsEffectivelyVisible()) return;
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, true);
  // While an effect mesh exists it is drawn alone, without the second texture.
  if (mEffectMesh != nullptr) {
    mEffectMesh->Draw(g);
    return;
  }
  // The second texture's window runs from the offset to the offset plus the scale: offset 0.25 and
  // scale 2 give 0.25 to 2.25.
  g.DrawImageMatrixTwoTextures(mImage, mClip ? mClipQuad : mQuad, mWorldMatrix, mSourceRect, mSecondImage,
                               mTextureOffset.mX, mTextureOffset.mY, mTextureOffset.mX + mTextureScale.mX,
                               mTextureOffset.mY + mTextureScale.mY);
}

}  // namespace Orvo
