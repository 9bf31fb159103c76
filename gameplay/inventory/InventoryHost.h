#pragma once

// What the inventory modes need of the game screen beyond what every play
// mode needs (PlayModeHost): taking a cell's item onto the mouse, using the
// carried item, counting items in flight to the panel, the burst of a
// completed item and the tutorial steps an arrival may start. The game
// screen answers through an adapter (InventoryInterface.cpp); tests give a
// stand-in.

#include <cstdint>
#include <string>

namespace Orvo {

struct InventoryCell;

class InventoryHost {
 public:
  virtual ~InventoryHost() = default;

  // The cell's item goes onto the mouse (a carried item goes back first).
  virtual void TakeItemFromCell(InventoryCell* cell) = 0;
  virtual void UseCarriedItem() = 0;
  // Items flying to the INT_QUEST panel; delta +1 on launch, -1 on arrival.
  virtual void CountInventoryFlight(int32_t delta) = 0;
  // A point of the interface root's space.
  virtual void PlayItemBurst(float x, float y) = 0;
  virtual void SetTutorial(const std::string& id, bool force) = 0;
  virtual void SetItemMark(const std::string& name) = 0;
};

}  // namespace Orvo
