// The mask's painting: the brush footprint gathered into the scratch cells
// through every placed stencil under it (topmost first), written once into
// the canvas; the coverage test against "mask_test"; the clean canvas and
// the canvas painted as "mask_test" shows it.
// Every read and write is held to the images and the cells that exist.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "minigames/fitting/MaskMiniGame.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

namespace {

struct PixelPoint {
  int64_t x = 0;
  int64_t y = 0;
};

// A local coordinate rounded to the nearest pixel; a scene scaled beyond
// reason gives a far but finite one.
int64_t RoundedPixel(float v) {
  constexpr double kFar = 1e7;
  if (!std::isfinite(v)) return 0;
  return std::llround(std::clamp(static_cast<double>(v), -kFar, kFar));
}

// A world point in the sprite's texture pixels: its local point rounded to
// the nearest pixel, from the centre of the source rectangle.
PixelPoint PixelOf(const SceneSprite& sprite, const ScenePoint& world) {
  const ScenePoint local = sprite.WorldToLocal(world);
  const IntRect& s = sprite.mSourceRect;
  return PixelPoint{RoundedPixel(local.mX) + s.mWidth / 2 + s.mX, RoundedPixel(local.mY) + s.mHeight / 2 + s.mY};
}

uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

bool Inside(const IntRect& r, int64_t x, int64_t y) {
  return x >= r.mX && y >= r.mY && x < r.mX + r.mWidth && y < r.mY + r.mHeight;
}

}  // namespace

void MaskMiniGame::ClearCanvas() {
  if (mCanvas == nullptr) return;
  uint32_t* bits = mCanvas->GetBits();
  std::fill(bits, bits + mCanvas->GetPixelCount(), kCleanPixel);
  mCanvas->BitsChanged();
}

bool MaskMiniGame::Paint(int32_t x, int32_t y) {
  if (!mReady || mCanvas == nullptr) return false;
  std::fill(mPaintCells.begin(), mPaintCells.end(), 0);
  const SceneQuad brushQuad = mBrushTemplate->GetWorldQuad();
  const float w = brushQuad.mCorners[1].mX - brushQuad.mCorners[0].mX;
  const float h = brushQuad.mCorners[3].mY - brushQuad.mCorners[0].mY;
  const ScenePoint from(static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f);
  const ScenePoint to(static_cast<float>(x) + w / 2.0f, static_cast<float>(y) + h / 2.0f);

  auto& body = static_cast<SceneSprite&>(*mBody);
  MemoryImage* bodyImage = AsMemoryImage(body.mImage);
  MemoryImage* brushImage = AsMemoryImage(static_cast<SceneSprite&>(*mBrushTemplate).mImage);
  const PixelPoint b0 = PixelOf(body, from);
  const PixelPoint b1 = PixelOf(body, to);
  const int64_t columns = b1.x - b0.x;
  const int64_t rows = b1.y - b0.y;
  // A mirrored body, or a footprint without area, paints nothing.
  if (columns <= 0 || rows <= 0) return false;
  if (columns * rows > kPaintCells)
    DebugLog("MaskMiniGame %s: a brush of %i x %i body pixels; only the first %i cells are painted", mId,
             static_cast<int32_t>(std::min<int64_t>(columns, INT32_MAX)),
             static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX)), kPaintCells);
  // The rows and columns that hold a cell of the scratch grid: every walk
  // below stops there, so a footprint of any size costs at most two grids.
  const int64_t reachRows = std::min<int64_t>(rows, (kPaintCells + columns - 1) / columns);
  const int64_t reachColumns = std::min<int64_t>(columns, kPaintCells);
  const uint32_t* bodyBits = bodyImage->GetBits();
  const uint32_t* brushBits = brushImage->GetBits();
  const int64_t brushPixels = static_cast<int64_t>(brushImage->GetPixelCount());
  const int32_t bodyW = bodyImage->GetWidth();
  const int32_t bodyH = bodyImage->GetHeight();

  bool touched = false;
  bool firstTouched = true;  // the stencil being walked is the first touched
  for (int32_t layer = mLayerCount; layer >= 1; --layer) {
    const int32_t i = StencilOfLayer(layer);
    if (i < 0) continue;
    const MaskStencil& s = mStencils[i];
    auto* overlay = dynamic_cast<SceneSprite*>(s.overlay);
    MemoryImage* overlayImage = overlay != nullptr ? AsMemoryImage(overlay->mImage) : nullptr;
    if (overlayImage == nullptr) continue;
    const uint32_t* overlayBits = overlayImage->GetBits();
    const int32_t overlayW = overlayImage->GetWidth();
    // The source rectangle lies within the image (the sprite keeps it so).
    const IntRect source = overlay->mSourceRect.Intersection(IntRect(0, 0, overlayW, overlayImage->GetHeight()));
    const PixelPoint s0 = PixelOf(*overlay, from);
    const PixelPoint s1 = PixelOf(*overlay, to);
    const int64_t stepX = s1.x >= s0.x ? 1 : -1;
    const int64_t stepY = s1.y >= s0.y ? 1 : -1;
    // The brush picture is read as an array as wide as the walk.
    const int64_t walkW = std::llabs(s1.x - s0.x);
    const int64_t walkH = std::llabs(s1.y - s0.y);
    const bool blockedHere = s.blocked && !(mStencils.size() > 3 && mStencils[2].blocked && mStencils[3].blocked);
    const bool wasTouched = touched;
    for (int64_t row = 0; row < std::min(walkH, reachRows); ++row) {
      const int64_t sy = s0.y + stepY * row;
      for (int64_t col = 0; col < std::min(walkW, reachColumns); ++col) {
        const int64_t sx = s0.x + stepX * col;
        if (!Inside(source, sx, sy)) continue;
        if (blockedHere) return touched;
        touched = true;
        const int64_t cell = columns * row + col;
        if (cell >= kPaintCells) continue;
        const int64_t bx = b0.x + col;
        const int64_t by = b0.y + row;
        if (bx < 0 || by < 0 || bx >= bodyW || by >= bodyH) continue;
        const bool open = AlphaOf(overlayBits[sy * overlayW + sx]) < 128 && AlphaOf(bodyBits[by * bodyW + bx]) > 0;
        const int64_t brushIndex = row * walkW + col;
        if (!open) {
          mPaintCells[cell] = 0;
        } else if (firstTouched && brushIndex < brushPixels && AlphaOf(brushBits[brushIndex]) > 0) {
          mPaintCells[cell] = 1;
        }
      }
    }
    // Only the first stencil touched lays paint; later ones only take it off.
    if (!wasTouched && touched) firstTouched = false;
  }

  const uint32_t colour = mHeldBrush >= 1 ? kBrushColors[mHeldBrush] : 0u;
  if (colour != 0u) {
    uint32_t* canvas = mCanvas->GetBits();
    const int64_t canvasW = mCanvas->GetWidth();
    const int64_t canvasH = mCanvas->GetHeight();
    const int64_t cells = std::min<int64_t>(columns * rows, kPaintCells);
    for (int64_t cell = 0; cell < cells; ++cell) {
      if (mPaintCells[cell] != 1) continue;
      const int64_t cx = b0.x + cell % columns;
      const int64_t cy = b0.y + cell / columns;
      if (cx < 0 || cy < 0 || cx >= canvasW || cy >= canvasH) continue;
      canvas[cy * canvasW + cx] = colour;
    }
  }
  mCanvas->BitsChanged();
  return touched;
}

int32_t MaskMiniGame::CountMatchingPixels() {
  if (!mReady || mCanvas == nullptr) return 0;
  MemoryImage* test = AsMemoryImage(static_cast<SceneSprite&>(*mMaskTest).mImage);
  const uint32_t* canvas = mCanvas->GetBits();
  const uint32_t* reference = test->GetBits();
  // As many pixels as both hold: a smaller "mask_test" is never read past.
  const size_t count = std::min(mCanvas->GetPixelCount(), test->GetPixelCount());
  int32_t matching = 0;
  for (size_t i = 0; i < count; ++i)
    if (canvas[i] == reference[i]) ++matching;
  return matching;
}

void MaskMiniGame::CheckCoverage() {
  if (!mReady) return;
  // Single precision, as the share is given: 76817 pixels make 0.95.
  const float ratio = static_cast<float>(CountMatchingPixels()) * kPixelShare;
  if (!(ratio >= kWinShare)) return;
  mWon = true;
  PutAway();
}

void MaskMiniGame::PaintReference() {
  if (!mReady || mCanvas == nullptr) return;
  MemoryImage* test = AsMemoryImage(static_cast<SceneSprite&>(*mMaskTest).mImage);
  const size_t count = std::min(mCanvas->GetPixelCount(), test->GetPixelCount());
  const uint32_t* reference = test->GetBits();
  std::copy(reference, reference + count, mCanvas->GetBits());
  mCanvas->BitsChanged();
}

}  // namespace Orvo
