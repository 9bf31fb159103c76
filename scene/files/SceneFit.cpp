// Fitting a scene to the window: the root is scaled to the window's width
// and height (or uniformly by the width when the window is taller than the
// reference shape) and the scene's size is centred.
#include <cmath>

#include "app/AppBase.h"
#include "scene/files/AnimationContainer.h"

namespace Orvo {

void AnimationContainer::FitToScreen() {
  if (gApp == nullptr) return;
  // One rule for the whole program decides whether the desktop is 4:3 (a 5:4
  // desktop counts as 4:3): the framework's.
  FitToWindow(gApp->mWidth, gApp->mHeight, gApp->IsDesktopWiderThan4By3());
}

void AnimationContainer::FitToWindow(int32_t windowWidth, int32_t windowHeight, bool desktopNot4By3) {
  if (windowWidth <= 0 || windowHeight <= 0) return;
  const float w = static_cast<float>(windowWidth);
  const float h = static_cast<float>(windowHeight);
  // A scene without a usable size is as large as the window.
  const bool sized = mSceneWidth > 0.0f && mSceneHeight > 0.0f;
  const float sceneWidth = sized ? mSceneWidth : w;
  const float sceneHeight = sized ? mSceneHeight : h;

  float sx = 0.0f;
  float sy = 0.0f;
  long k = 0;
  if (desktopNot4By3) {
    sy = h / sceneHeight;
    sx = w / sceneWidth;
    k = std::lround(sy * sceneWidth);
  } else {
    // The design size 1024 x 768 is the reference.
    sy = h * 0.0013020834f;
    sx = w * 0.0009765625f;
    k = std::lround(sy * 1024.0f);
  }
  SceneTransform& base = mRoot.mBaseTransform;
  base.mScale = windowWidth >= k ? ScenePoint(sx, sy) : ScenePoint(sx, sx);
  mRoot.UpdateTransformTree();
  base.mPosition = ScenePoint((w - sceneWidth * base.mScale.mX) * 0.5f, (h - sceneHeight * base.mScale.mY) * 0.5f);
  mRoot.UpdateTransformTree();
}

}  // namespace Orvo
