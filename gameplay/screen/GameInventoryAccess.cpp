// The inventory cells as the game screen reaches them.

#include "gameplay/screen/GameInventoryAccess.h"

namespace Orvo {

InventoryCell* FindInventoryCell(cInterface* inventory, const std::string& name) {
  (void)inventory;
  (void)name;
  return nullptr;
}

void SetCellCarried(InventoryCell* cell, bool carried) {
  (void)cell;
  (void)carried;
}

InventoryItem MouseItemFromCell(const InventoryCell& cell) {
  (void)cell;
  return InventoryItem();
}

CellUseCounts GetCellUseCounts(const InventoryCell& cell) {
  (void)cell;
  return CellUseCounts();
}

void SetCellUses(InventoryCell& cell, int32_t uses) {
  (void)cell;
  (void)uses;
}

void SetCellCollected(InventoryCell& cell, int32_t collected) {
  (void)cell;
  (void)collected;
}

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
