// The inventory cells as the game screen reaches them.

#include "gameplay/screen/GameInventoryAccess.h"

#include "gameplay/inventory/InventoryCell.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/modes/InventoryInterface.h"

namespace Orvo {

namespace {

// The cast gives null both for a null mode and for a mode that is no inventory, so callers need
// only one check.
cInventoryInterface* AsInventory(cInterface* mode) { return dynamic_cast<cInventoryInterface*>(mode); }

}  // namespace

InventoryCell* FindInventoryCell(cInterface* inventory, const std::string& name) {
  cInventoryInterface* cells = AsInventory(inventory);
  return cells != nullptr ? cells->FindCell(name) : nullptr;
}

// Changes the flag only; the callers in cGame refresh the inventory afterwards.
void SetCellCarried(InventoryCell* cell, bool carried) {
  if (cell != nullptr) cell->carried = carried;
}

InventoryItem MouseItemFromCell(const InventoryCell& cell) {
  // The null object means that PutItemOnMouse has nothing in the scene to hide and a drop has
  // nothing to show again.
  return InventoryItem(cell.name, nullptr, cell.imageId, cell.mouseOffsetX, cell.mouseOffsetY, cell.notFade,
                       cell.notDrop, cell.mouseReplace, cell.customShow);
}

CellUseCounts GetCellUseCounts(const InventoryCell& cell) {
  // The values are matched by position and are all integers, so a changed field order in
  // CellUseCounts would still compile but mix up the counts.
  return CellUseCounts{cell.collected, cell.needed, cell.uses, cell.useCount};
}

void SetCellUses(InventoryCell& cell, int32_t uses) { cell.uses = uses; }

void SetCellCollected(InventoryCell& cell, int32_t collected) { cell.collected = collected; }

// Looks the cell up by its old name and edits it in place, so its counts and carried flag survive
// the change. When no cell is found, *position is left untouched.
bool ReplaceInventoryCell(cInterface* inventory, const std::string& name, const std::string& newName,
                          const std::string& imageId, const std::string& helpTextId, ScenePoint* position) {
  cInventoryInterface* cells = AsInventory(inventory);
  InventoryCell* cell = cells != nullptr ? cells->FindCell(name) : nullptr;
  if (cell == nullptr) return false;
  cell->name = newName;
  cell->imageId = imageId;
  // Must follow the new imageId, which it resolves.
  cell->ResolveImage();
  cell->helpTextId = helpTextId;
  // A cell without a place on the panel yields a default point, and the replacement still
  // succeeds. The position pointer must not be null.
  if (!cells->CellPosition(cell, position)) *position = ScenePoint();
  return true;
}

bool InventoryCellBoundsAt(cInterface* inventory, const ScenePoint& point, ScenePoint* min, ScenePoint* max) {
  cInventoryInterface* cells = AsInventory(inventory);
  // The checks run left to right, so a mode without a panel returns false before the panel is
  // asked.
  return cells != nullptr && cells->GetPanel() != nullptr && cells->GetPanel()->CellBoundsAt(point, min, max);
}

void ShowInventoryItemMark(cInterface* inventory, const std::string& name) {
  cInventoryInterface* cells = AsInventory(inventory);
  if (cells == nullptr) return;
  // An unknown name leaves the current mark as it is.
  if (InventoryCell* cell = cells->FindCell(name)) cells->ShowItemMark(cell);
}

void HideInventoryItemMark(cInterface* inventory) {
  if (cInventoryInterface* cells = AsInventory(inventory)) cells->HideItemMark();
}

}  // namespace Orvo
