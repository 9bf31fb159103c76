#pragma once

// An object's draw mode, colour and colourised image drawing set on a
// Graphics for one drawing, the previous values put back when it ends.

#include <cstdint>

#include "render/graphics/Graphics.h"

namespace Orvo {

// The two draw modes of scene objects.
inline constexpr int32_t kDrawModeNormal = 0;
inline constexpr int32_t kDrawModeAdditive = 1;

class ObjectDrawState {
 public:
  ObjectDrawState(Graphics& g, int32_t drawMode, const RgbaColor& color, bool colorizeImages)
      : mGraphics(g), mDrawMode(g.GetDrawMode()), mColor(g.GetColor()), mColorize(g.GetColorizeImages()) {
    g.SetColorizeImages(colorizeImages);
    g.SetDrawMode(drawMode);
    g.SetColor(color);
  }
  ~ObjectDrawState() {
    mGraphics.SetColor(mColor);
    mGraphics.SetDrawMode(mDrawMode);
    mGraphics.SetColorizeImages(mColorize);
  }
  ObjectDrawState(const ObjectDrawState&) = delete;
  ObjectDrawState& operator=(const ObjectDrawState&) = delete;

 private:
  Graphics& mGraphics;
  int32_t mDrawMode;
  RgbaColor mColor;
  bool mColorize;
};

}  // namespace Orvo
