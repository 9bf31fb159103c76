#pragma once

// The game screen's reach into the inventory modes' cells: whether a cell
// exists, its carried flag, the item record a cell puts on the mouse, the
// counts a use changes, renaming a cell and the tutorial item mark. The
// inventory mode keeps the cells; every call takes a mode or cell that may
// be null (or a mode without cells) and then does nothing.

#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"
#include "scene/services/InventoryItem.h"

namespace Orvo {

struct InventoryCell;
class cInterface;

// The cell of the name in an inventory mode, or null.
InventoryCell* FindInventoryCell(cInterface* inventory, const std::string& name);
void SetCellCarried(InventoryCell* cell, bool carried);
// What the cell puts on the mouse: its name and picture, no object.
InventoryItem MouseItemFromCell(const InventoryCell& cell);

struct CellUseCounts {
  int32_t collected = 0;
  int32_t needed = 1;    // negative: a stack of identical items
  int32_t uses = 0;
  int32_t useCount = 1;  // 0 or less: unlimited
};
CellUseCounts GetCellUseCounts(const InventoryCell& cell);
void SetCellUses(InventoryCell& cell, int32_t uses);
void SetCellCollected(InventoryCell& cell, int32_t collected);

// Renames the cell and gives it a new picture and help text; false when the
// mode has no cell of the name. *position: the cell's place on the panel,
// in the interface root's space.
bool ReplaceInventoryCell(cInterface* inventory, const std::string& name, const std::string& newName,
                          const std::string& imageId, const std::string& helpTextId, ScenePoint* position);
// The screen rectangle of the panel cell under a screen point; false when
// the mode shows no cell there.
bool InventoryCellBoundsAt(cInterface* inventory, const ScenePoint& point, ScenePoint* min, ScenePoint* max);
void ShowInventoryItemMark(cInterface* inventory, const std::string& name);
void HideInventoryItemMark(cInterface* inventory);

}  // namespace Orvo
