#pragma once

// Scene type "inventory": the panel of the interface scene that shows an
// inventory mode's cells in a row of slots, scrolls the row smoothly to the
// mode's first visible cell and draws each cell's picture, hover glow, item
// mark and piece count. The mode that activated it last owns what it shows.
//
// Layout: a row of slot-count cells of width w with a gap between them
// across the object's quad. A strip coordinate is a local x + W/2 + the
// scroll position; cell i covers [i (w + gap), i (w + gap) + w].

#include <cstdint>

#include "sceneobjects/drawables/ScenePolygon.h"

namespace Orvo {

class InventoryCellList;
class cInventoryInterface;
struct InventoryCell;

class SceneInventory : public ScenePolygon {
 public:
  SceneInventory(AnimationCore* owner, bool init);
  ~SceneInventory() override;

  void Update(float dt) override;
  void Draw(Graphics& g) override;
  // Takes the quad, "_iInventoryCellNum" and "_iInventoryGap" and lays out
  // the cells.
  void OnLoaded() override;

  // The mode whose cells are shown from now on; cells are not owned.
  void SetOwner(cInventoryInterface* owner, InventoryCellList* cells);
  cInventoryInterface* GetOwner() const { return mInventoryOwner; }

  // The screen point lies inside the panel's quad.
  bool ContainsPoint(const ScenePoint& screenPoint) const;
  // The complete (CellAt) or non-empty (ItemAt) cell under a screen point;
  // null over a gap, beyond the last cell or outside the panel.
  InventoryCell* CellAt(const ScenePoint& screenPoint) const;
  InventoryCell* ItemAt(const ScenePoint& screenPoint) const;
  // The screen rectangle of the cell under a screen point (its slot, the
  // panel's height); false where CellAt and ItemAt find no cell.
  bool CellBoundsAt(const ScenePoint& screenPoint, ScenePoint* min, ScenePoint* max) const;
  // Scrolls so that the cell of the index is the leftmost one shown.
  void SetScrollTarget(int32_t index);
  void DrawCells(Graphics& g);
  // The centre of a visible slot in world space.
  ScenePoint SlotCentre(int32_t slot) const;

  int32_t GetSlotCount() const { return mSlotCount; }
  float GetCellWidth() const { return mCellWidth; }
  float GetGap() const { return mGap; }
  float GetScrollPosition() const { return mScrollPosition; }
  float GetScrollTarget() const { return mScrollTarget; }
  float GetScrollStep() const { return mScrollStep; }

 private:
  // The strip's step from cell to cell is w + gap; a layout where it (or w)
  // is not positive holds no cell anywhere.
  bool HasCells() const { return mCellWidth > 0.0f && mCellWidth + mGap > 0.0f; }
  float PanelWidth() const;
  float PanelHeight() const;
  // The cell under the point and its index.
  InventoryCell* CellUnder(const ScenePoint& screenPoint, int32_t* index = nullptr) const;
  void DrawCell(Graphics& g, InventoryCell& cell, float stripLeft, float stripRight);
  void PlaceItemMark(const ScenePoint& localCentre);

  cInventoryInterface* mInventoryOwner = nullptr;
  InventoryCellList* mCells = nullptr;
  SceneQuad mPanelQuad;
  int32_t mSlotCount = 7;
  SceneQuad mCellQuad;
  float mGap = 10.0f;
  float mCellWidth = 0.0f;
  float mScrollPosition = 0.0f;
  float mScrollTarget = 0.0f;
  float mScrollStep = 0.0f;
};

// Registers "inventory" (type 27) with the object factory.
void RegisterInventoryObjectClass();

}  // namespace Orvo
