// The border: frame images by prefix, the frame's layout and drawing.

#include "sceneobjects/balloons/SceneBorder.h"

#include <algorithm>

#include "core/util/StringUtils.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/services/GameLookups.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/KeyIntegers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

namespace {

// Draws a stretchable frame around a text from nine images found by prefix and suffix.
// ResolveResources binds the images, LayOutFrame turns the quad, margins and image sizes into
// rectangles, and Draw paints those before the text. The layout is computed afresh at each
// drawing, so a changed quad or margin takes effect without further calls. The suffixes stand in
// the order of the Piece enum, which indexes both this table and mFrameImages.
constexpr const char* kPieceSuffixes[SceneBorder::kPieceCount] = {"_LU", "_RU", "_RD", "_LD", "_LF",
                                                                   "_UP", "_RT", "_DN", "_FILL"};

}  // namespace

SceneBorder::SceneBorder(AnimationCore* owner, bool init) : SceneText(owner, init) {}

SceneBorder::~SceneBorder() = default;

bool SceneBorder::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_imgBaloonPrefix") {
    mImagePrefix = value;
    return true;
  }
  if (name == "_iMarginX") {
    ParseInt(value, &mMarginX);
    return true;
  }
  if (name == "_iMarginY") {
    ParseInt(value, &mMarginY);
    return true;
  }
  float* offset = name == "_fOffsetHX"   ? &mOffsetHX
                  : name == "_fOffsetHY" ? &mOffsetHY
                  : name == "_fOffsetVX" ? &mOffsetVX
                  : name == "_fOffsetVY" ? &mOffsetVY
                                         : nullptr;
  if (offset != nullptr) {
    // Text that is not a number leaves the offset as it was, and the attribute still counts as
    // handled.
    ParseFloat(value, offset);
    return true;
  }
  if (name == "_bCustom") {
    // Only "1" switches the custom layout on; other values leave the flag unchanged.
    if (value == "1") mCustom = true;
    return true;
  }
  return SceneText::SetAttribute(name, value);
}

void SceneBorder::ResolveResources() {
  SceneText::ResolveResources();
  // Prefix "box" looks up "box_LU", "box_RU" and so on. A changed prefix has no effect on the
  // images until this runs again.
  for (int i = 0; i < kPieceCount; ++i) mFrameImages[static_cast<size_t>(i)] = GetGameImage(mImagePrefix + kPieceSuffixes[i]);
}

void SceneBorder::OnInit() {
  SceneText::OnInit();
  // Zero stands for no width given. A quad from x -150 to 150 then wraps at 300, while a width set
  // earlier is kept.
  if (mMaxWidth == 0) mMaxWidth = TruncToInt32(mQuad.mCorners[1].mX - mQuad.mCorners[0].mX);
}

std::vector<SceneBorder::PieceRect> SceneBorder::LayOutFrame() const {
  // A missing image measures zero, so its neighbours close the gap instead of the layout failing.
  const auto width = [this](Piece p) {
    const Image* image = mFrameImages[static_cast<size_t>(p)];
    return image != nullptr ? static_cast<float>(image->GetCelWidth()) : 0.0f;
  };
  const auto height = [this](Piece p) {
    const Image* image = mFrameImages[static_cast<size_t>(p)];
    return image != nullptr ? static_cast<float>(image->GetCelHeight()) : 0.0f;
  };
  // Corner 0 is read as top left and corner 2 as bottom right. The margin grows the box outwards:
  // x from -100 to 100 with a margin of 10 becomes -110 to 110.
  const float left = mQuad.mCorners[0].mX - static_cast<float>(mMarginX);
  const float top = mQuad.mCorners[0].mY - static_cast<float>(mMarginY);
  const float right = mQuad.mCorners[2].mX + static_cast<float>(mMarginX);
  const float bottom = mQuad.mCorners[2].mY + static_cast<float>(mMarginY);
  // The wider of the two corners on a side sets where the edges begin. With corner widths of 16
  // and 20 at left -110, x1 is -90.
  const float x1 = left + std::max(width(kLeftUp), width(kLeftDown));
  const float x2 = right - std::max(width(kRightUp), width(kRightDown));
  const float y1 = top + std::max(height(kLeftUp), height(kRightUp));
  const float y2 = bottom - std::max(height(kRightDown), height(kLeftDown));

  std::vector<PieceRect> pieces;
  // Pieces without an image are dropped here, and Draw relies on that when it uses the image
  // pointer unchecked.
  const auto add = [&](Piece p, float x, float y, float w, float h) {
    if (mFrameImages[static_cast<size_t>(p)] != nullptr) pieces.push_back(PieceRect{p, x, y, w, h});
  };
  if (!mCustom) {
    // In a box too small for its corners x2 or y2 does not exceed its partner; the fill and the
    // edges of that direction are left out, so no piece gets a negative size.
    if (x2 > x1 && y2 > y1) add(kFill, x1, y1, x2 - x1, y2 - y1);
    if (x2 > x1) {
      add(kTopEdge, x1, top, x2 - x1, height(kTopEdge));
      add(kBottomEdge, x1, bottom - height(kBottomEdge), x2 - x1, height(kBottomEdge));
    }
    if (y2 > y1) {
      add(kLeftEdge, left, y1, width(kLeftEdge), y2 - y1);
      add(kRightEdge, right - width(kRightEdge), y1, width(kRightEdge), y2 - y1);
    }
  } else {
    // The custom fill covers the whole box, corners included, and so must come first to lie
    // beneath the other pieces.
    if (right - left > 0.0f && bottom - top > 0.0f) add(kFill, left, top, right - left, bottom - top);
    if (x1 < x2) {
      // The offset lengthens the edge at both ends: from -90 to 90 with an offset of 5 it starts
      // at -95 and is 190 wide.
      const float w = x2 - x1 + 2.0f * mOffsetHX;
      add(kTopEdge, x1 - mOffsetHX, top + mOffsetHY, w, height(kTopEdge));
      add(kBottomEdge, x1 - mOffsetHX, bottom - height(kBottomEdge) - 2.0f * mOffsetHY, w, height(kBottomEdge));
    }
    if (y1 < y2) {
      const float h = y2 - y1 + 2.0f * mOffsetVY;
      add(kLeftEdge, left + mOffsetVX, y1 - mOffsetVY, width(kLeftEdge), h);
      add(kRightEdge, right - width(kRightEdge) - mOffsetVX, y1 - mOffsetVY, width(kRightEdge), h);
    }
  }
  // Corners are added last and so cover the ends of edges that the custom offsets push under them.
  add(kLeftUp, left, top, width(kLeftUp), height(kLeftUp));
  add(kRightUp, right - width(kRightUp), top, width(kRightUp), height(kRightUp));
  add(kRightDown, right - width(kRightDown), bottom - height(kRightDown), width(kRightDown), height(kRightDown));
  add(kLeftDown, left, bottom - height(kLeftDown), width(kLeftDown), height(kLeftDown));
  return pieces;
}

void SceneBorder::Draw(Graphics& g) {
  {
    // This state is gone before SceneText::Draw runs, because the enclosing block ends first.
    ObjectDrawState state(g, mDrawMode, mEffectiveColor, g.GetColorizeImages());
    for (const PieceRect& r : LayOutFrame()) {
      Image* image = mFrameImages[static_cast<size_t>(r.piece)];
      // The corners run clockwise from the top left in the object's own space; the world matrix is
      // applied in the draw call. The image's first cell is stretched over the quad.
      SceneQuad quad;
      quad.mCorners[0] = FloatPoint{r.x, r.y};
      quad.mCorners[1] = FloatPoint{r.x + r.width, r.y};
      quad.mCorners[2] = FloatPoint{r.x + r.width, r.y + r.height};
      quad.mCorners[3] = FloatPoint{r.x, r.y + r.height};
      g.DrawImageTransformed(image, quad, mWorldMatrix, image->GetCelRect(0, 0));
    }
  }
  SceneText::Draw(g);
}

SceneObject* SceneBorder::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = SceneText::Clone(newId, newParent);
  if (auto* border = dynamic_cast<SceneBorder*>(copy)) {
    // Only pointers are copied, so the clone has its frame without a new look-up and shares images
    // that neither object owns.
    border->mFrameImages = mFrameImages;
    border->mMarginX = mMarginX;
    border->mMarginY = mMarginY;
    border->mImagePrefix = mImagePrefix;
    border->mCustom = mCustom;
    border->mOffsetHX = mOffsetHX;
    border->mOffsetHY = mOffsetHY;
    border->mOffsetVX = mOffsetVX;
    border->mOffsetVY = mOffsetVY;
  }
  return copy;
}

}  // namespace Orvo
