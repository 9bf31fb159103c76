// What the scene state manager draws over every finished frame: the side
// image in the bands of windows taller than the scene, and while the pointer
// is over the picture the cursor object at the mouse and the tooltip beside
// it.

#include <cmath>

#include "app/AppBase.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

constexpr float kWideDesktopScale = 0.00078125f;  // 1 / 1280
constexpr float kDesignScale = 0.0009765625f;      // 1 / 1024
// The tooltip's light text stands on a dark box of its own, readable over
// any picture; a box beside a thing keeps this far from it.
constexpr int32_t kTooltipPadding = 4;
constexpr int32_t kTooltipGap = 4;

void DrawTooltipBacking(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height) {
  g.SetDrawMode(0);
  g.SetColor(RgbaColor(28, 18, 10, 225));
  g.FillRect(x, y, width, height);
  g.SetColor(RgbaColor(176, 140, 84, 255));
  g.DrawRect(x, y, width - 1, height - 1);
}

}  // namespace

void SceneStateManager::LoadSideImages() {
  if (gResourceCache != nullptr) mSideImage = gResourceCache->GetImageByPath("data\\images\\interface\\sides_down.jpg", false);
}

bool SceneStateManager::DrawOverlay(Graphics& g, float mouseX, float mouseY, bool pointerOver) {
  bool drawn = false;
  const int32_t w = gApp != nullptr ? gApp->GetAppWidth() : 0;
  const int32_t h = gApp != nullptr ? gApp->GetAppHeight() : 0;
  if (mSideImage != nullptr) {
    g.SetDrawMode(0);
    g.SetColor(RgbaColor(255, 255, 255, 255));
    // The design height 768 scaled by the window width.
    const float k = gApp != nullptr && gApp->IsDesktopWiderThan4By3() ? kWideDesktopScale : kDesignScale;
    const float band = (static_cast<float>(h) - static_cast<float>(w) * 768.0f * k) * 0.5f;
    // No band at all (a window of the scene's own shape) draws nothing.
    if (band > 0.0f && band < static_cast<float>(w)) {
      drawn = true;
      g.DrawImageStretched(mSideImage, 0, 0, w, static_cast<int32_t>(band + 1.0f));
      g.DrawImageStretched(mSideImage, 0, static_cast<int32_t>(static_cast<float>(h) - band - 1.0f), w,
                           static_cast<int32_t>(band + 10.0f));
    }
  }
  // Off the picture the system's own pointer shows: a drawn arrow left at
  // the picture's edge would be a second pointer.
  if (!pointerOver || !mCursorShown || mCurrentCursor == nullptr) return drawn;
  SceneObject& cursor = *mCurrentCursor;
  cursor.mBaseTransform.mPosition = ScenePoint(mouseX - cursor.mAnimatedTransform.mPosition.mX,
                                               mouseY - cursor.mAnimatedTransform.mPosition.mY);
  cursor.UpdateTransformTree();
  if (gUseCustomCursors) {
    cursor.UpdateTree(0.01f);
    cursor.DrawTree(g);
    drawn = true;
  }
  if (mTooltipFont == nullptr || mTooltipText.empty()) return drawn;
  g.SetFont(mTooltipFont);
  const int32_t ascent = mTooltipFont->GetAscent();
  const int32_t width = mTooltipFont->StringWidth(mTooltipText);
  int32_t x = 0;
  int32_t y = 0;
  if (mTooltipBeside) {
    // Centred over the thing it names, its backing clear of it.
    const int32_t boxHeight = mTooltipFont->GetHeight() + 2 * kTooltipPadding;
    const int32_t top = static_cast<int32_t>(std::floor(mTooltipAreaMin.mY));
    const int32_t bottom = static_cast<int32_t>(std::ceil(mTooltipAreaMax.mY));
    const int32_t boxTop =
        top - kTooltipGap - boxHeight >= 0 ? top - kTooltipGap - boxHeight : bottom + kTooltipGap;
    y = boxTop + kTooltipPadding + ascent;
    x = static_cast<int32_t>(std::lround((mTooltipAreaMin.mX + mTooltipAreaMax.mX - static_cast<float>(width)) * 0.5f));
  } else {
    ScenePoint min = cursor.GetWorldOrigin();
    ScenePoint max = min;
    cursor.AccumulateBoundsTree(&min, &max);
    y = static_cast<float>(h) < static_cast<float>(ascent) + max.mY ? static_cast<int32_t>(std::lround(min.mY))
                                                                      : static_cast<int32_t>(std::lround(max.mY)) + ascent;
    x = static_cast<int32_t>(mouseX);
  }
  // The backing stays inside the window with the text.
  if (w > 0 && x + width + kTooltipPadding > w) x = w - width - kTooltipPadding;
  if (x < kTooltipPadding) x = kTooltipPadding;
  DrawTooltipBacking(g, x - kTooltipPadding, y - ascent - kTooltipPadding, width + 2 * kTooltipPadding,
                     mTooltipFont->GetHeight() + 2 * kTooltipPadding);
  g.SetColor(RgbaColor(255, 255, 255, 255));
  g.DrawColorTaggedString(mTooltipText, x, y, width, -1);
  return true;
}

}  // namespace Orvo
