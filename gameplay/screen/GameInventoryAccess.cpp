// The inventory cells as the game screen reaches them.

#include "gameplay/screen/GameInventoryAccess.h"

#include "gameplay/inventory/InventoryCell.h"

namespace Orvo {

InventoryCell* FindInventoryCell(cInterface* inventory, const std::string& name) {
  (void)inventory;
  (void)name;
  return nullptr;
}

void SetCellCarried(InventoryCell* cell, bool carried) {
  if (cell != nullptr) cell->carried = carried;
}

InventoryItem MouseItemFromCell(const InventoryCell& cell) {
  return InventoryItem(cell.name, nullptr, cell.imageId, cell.mouseOffsetX, cell.mouseOffsetY, cell.notFade,
                       cell.notDrop, cell.mouseReplace, cell.customShow);
}

CellUseCounts GetCellUseCounts(const InventoryCell& cell) {
  return CellUseCounts{cell.collected, cell.needed, cell.uses, cell.useCount};
}

void SetCellUses(InventoryCell& cell, int32_t uses) { cell.uses = uses; }

void SetCellCollected(InventoryCell& cell, int32_t collected) { cell.collected = collected; }

bool ReplaceInventoryCell(cInterface* inventory, const std::string& name, const std::string& newName,
                          const std::string& imageId, const std::string& helpTextId, ScenePoint* position) {
  (void)inventory;
  (void)name;
  (void)newName;
  (void)imageId;
  (void)helpTextId;
  (void)position;
  return false;
}

void ShowInventoryItemMark(cInterface* inventory, const std::string& name) {
  (void)inventory;
  (void)name;
}

void HideInventoryItemMark(cInterface* inventory) { (void)inventory; }

}  // namespace Orvo
