// Drawing the inventory panel: the visible part of the row of cells, each
// picture scaled into its cell (cut where the row scrolls past the panel's
// edges), the hover glow, the tutorial item mark and the piece counts.
#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/inventory/SceneInventory.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/services/GameLookups.h"

namespace Orvo {
namespace {

// Draws the cells that fall into the panel's window on the strip, which runs from the scroll
// position to that plus the panel's width. Draw sets the panel's mode and colour, DrawCells walks
// the cells from the first one in the window, and DrawCell fits, cuts and paints one picture.
// Positions are kept in strip coordinates for the cutting and are moved into the panel's space
// just before drawing. DrawCell relies on the mode and colour set by Draw and must leave them as
// it found them for the next cell.
SceneObject* SceneRoot(SceneObject* object) {
  while (object->mParent != nullptr) object = object->mParent;
  return object;
}

}  // namespace

void SceneInventory::Draw(Graphics& g) {
  if (!mEffectiveVisible) return;
  const int32_t savedMode = g.GetDrawMode();
  const RgbaColor savedColor = g.GetColor();
  g.SetColorizeImages(true);
  g.SetDrawMode(mDrawMode);
  g.SetColor(mEffectiveColor);
  DrawCells(g);
  g.SetDrawMode(savedMode);
  g.SetColor(savedColor);
  g.SetColorizeImages(false);
}

void SceneInventory::DrawCells(Graphics& g) {
  if (mCells == nullptr || !HasCells()) return;
  const float pitch = mCellWidth + mGap;
  // At a scroll of 150 and a pitch of 101 this is slot 1, whose left part is already outside; with
  // a panel 700 wide the loop then ends after slot 8, at 808.
  const float firstSlot = std::floor(mScrollPosition / pitch);
  if (!(firstSlot >= 0.0f) || firstSlot >= static_cast<float>(mCells->GetCount())) return;
  const float stripRight = PanelWidth() + mScrollPosition;
  float x = pitch * firstSlot;
  for (int32_t index = static_cast<int32_t>(firstSlot); index < mCells->GetCount() && x < stripRight; ++index) {
    DrawCell(g, *mCells->CellAt(index), x, stripRight);
    x += pitch;
  }
}

void SceneInventory::DrawCell(Graphics& g, InventoryCell& cell, float x, float stripRight) {
  MemoryImage* image = cell.image;
  // A cell whose first piece is still flying stays blank until it lands.
  if (image == nullptr || cell.hidden || cell.carried || (cell.inFlight > 0 && cell.collected == 0)) return;
  const float imageWidth = static_cast<float>(image->GetCelWidth());
  const float imageHeight = static_cast<float>(image->GetCelHeight());
  if (imageWidth <= 0.0f || imageHeight <= 0.0f) return;
  const float panelWidth = PanelWidth();
  const float panelHeight = PanelHeight();
  // Pictures shrink to fit but are not enlarged to fill the cell. The glow adds up to 0.15 at 200:
  // a picture 182 wide in a cell of 91 goes from 0.5 to 0.65, if the height allows 0.5.
  const float scale = std::min({mCellWidth / imageWidth, panelHeight / imageHeight, 1.0f}) +
                      static_cast<float>(cell.glow) * 0.15f * 0.005f;
  const float width = imageWidth * scale;
  const float height = imageHeight * scale;
  const float centreStrip = x + mCellWidth / 2.0f;
  const ScenePoint centre(centreStrip - panelWidth / 2.0f - mScrollPosition, 0.0f);
  float left = centreStrip - width / 2.0f;
  float right = centreStrip + width / 2.0f;
  if (right <= mScrollPosition || left >= stripRight) return;

  const bool whole = left > mScrollPosition && right < stripRight;
  float u0 = 0.0f;
  float u1 = 1.0f;
  if (!whole) {
    if (left < mScrollPosition) {
      // Must be worked out before left is moved: a picture 80 wide starting at 100 with the scroll
      // at 150 loses 50 / 80, so drawing starts at 0.625 of its width.
      u0 = (mScrollPosition - left) / width;
      left = mScrollPosition;
    }
    if (right > stripRight) {
      u1 = 1.0f - (right - stripRight) / width;
      right = stripRight;
    }
  }
  // The picture's quad in the panel's space.
  const float toLocal = -panelWidth / 2.0f - mScrollPosition;
  SceneQuad quad;
  quad.mCorners[0] = FloatPoint{left + toLocal, -height / 2.0f};
  quad.mCorners[1] = FloatPoint{right + toLocal, -height / 2.0f};
  quad.mCorners[2] = FloatPoint{right + toLocal, height / 2.0f};
  quad.mCorners[3] = FloatPoint{left + toLocal, height / 2.0f};

  // Whole-number steps: alpha 255 halves to 127, so a glow of 200 gives 127 and a glow of 100
  // gives 63.
  const int32_t glowAlpha = (mEffectiveColor.mAlpha / 2 * cell.glow) / 200;
  // A glowing cell is painted a second time over itself, in white and draw mode 1.
  for (int pass = 0; pass < (cell.glow > 0 ? 2 : 1); ++pass) {
    if (pass == 1) {
      g.SetDrawMode(1);
      g.SetColor(RgbaColor(255, 255, 255, glowAlpha));
    }
    if (whole) {
      g.DrawImageTransformed(image, quad, mWorldMatrix, image->GetCelRect(0, 0));
    } else {
      g.DrawImageTransformedUV(image, quad, mWorldMatrix, u0, 0.0f, u1, 1.0f);
    }
  }
  // The count text below and the cells after this one need the panel's own mode and colour again.
  if (cell.glow > 0) {
    g.SetDrawMode(mDrawMode);
    g.SetColor(mEffectiveColor);
  }
  // A picture cut by an edge gets neither mark nor count.
  if (!whole) return;

  if (cell.itemMark) PlaceItemMark(centre);
  const std::wstring count = cell.PieceCountText();
  if (count.empty()) return;
  Font* font = GetGameFont("FONT_GENERAL");
  if (font == nullptr) return;
  Font* savedFont = g.GetFont();
  g.SetFont(font);
  // The count is laid out over the full cell width, not the picture's, starting from the panel's
  // lower edge.
  const float cellLeft = centre.mX - mCellWidth / 2.0f;
  g.DrawColorTaggedStringTransformed(count, mWorldMatrix, cellLeft, panelHeight / 2.0f,
                                     static_cast<int32_t>(mCellWidth), 0);
  g.SetFont(savedFont);
}

void SceneInventory::PlaceItemMark(const ScenePoint& localCentre) {
  // There is one mark object for the whole scene, so if several cells carry the flag the last one
  // drawn has it.
  SceneObject* mark = SceneRoot(this)->FindObject("item_mark");
  if (mark == nullptr) return;
  ScenePoint world = mWorldMatrix.TransformPoint(localCentre);
  // Lifted after the transform, so the 40 units are the same whatever the panel's scale.
  world.mY -= 40.0f;
  // The position is handed over in the space of the mark's parent, or in world space when it has
  // none.
  mark->PlaceAt(mark->mParent != nullptr ? mark->mParent->WorldToLocal(world) : world);
}

}  // namespace Orvo
