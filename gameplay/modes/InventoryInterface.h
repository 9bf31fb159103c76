#pragma once

// The INT_QUEST play mode: the adventure inventory. It keeps the cells of
// the items the player carries, answers clicks (take an item, put it back,
// combine two), help texts and the panel's arrows, sends found items flying
// to their cells and counts them on arrival, and saves the cells in the
// progress file. The pair mode (INT_I_SPY_PARE) derives from it and shows
// its own cells on the same panel.

#include <cstdint>
#include <string>

#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/modes/Interface.h"

namespace Orvo {

class ByteBuffer;
class InventoryHost;
class SceneInventory;

class cInventoryInterface : public cInterface {
 public:
  cInventoryInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);
  ~cInventoryInterface() override;

  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;
  void ClickAt(const ScenePoint& point) override;
  void GetHelpAt(const ScenePoint& point, std::string* helpTextId) override;
  void ItemArrived(const std::string& inventoryId) override;
  bool AddItem(const InventoryItem& item) override;
  void RemoveItem(const std::string& name) override;
  void ShowItem(const std::string& name, bool show) override;
  void OnPanelButton(const std::string& buttonName) override;
  void Tick() override;
  // The game screen gives the current task's help balloon in this mode.
  bool HasHint() const override { return true; }
  void AfterLoad() override;
  // Shows the arrows the row needs and scrolls the panel to the first
  // visible cell. The flag is unused (every caller passes false).
  virtual void LayoutCells(bool flag);

  InventoryCell* FindCell(const std::string& name) const { return mCells.FindCell(name); }
  InventoryCell* GetOrCreateCell(const std::string& name) { return mCells.GetOrCreateCell(name); }
  int32_t IndexOfCell(const InventoryCell* cell) const { return mCells.IndexOfCell(cell); }
  // The cell's slot centre in the interface root's space (the last slot's
  // for a cell scrolled out of view); false without a panel.
  bool CellPosition(const InventoryCell* cell, ScenePoint* point) const;
  void ShowItemMark(InventoryCell* cell);
  void HideItemMark();
  void ClearCells() {
    mCells.ClearCells();
    mHoveredCell = nullptr;
  }
  // Sends the item flying to its cell, its landing heard by the listener
  // (this mode, or the key-item mode that counts it); false when its cell is
  // complete.
  bool AddItemFly(const std::string& flyType, const InventoryItem& item, InterListener& arrivals);
  void ScrollToCell(const InventoryCell* cell);

  void Save(ByteBuffer& buffer) const { mCells.Save(buffer); }
  // False (the cells unchanged) for a damaged section.
  bool Load(ByteBuffer& buffer);

  InventoryCellList& GetCells() { return mCells; }
  const InventoryCellList& GetCells() const { return mCells; }
  SceneInventory* GetPanel() const { return mPanel; }
  InventoryCell* GetHoveredCell() const { return mHoveredCell; }
  // Replaces the game screen as the inventory's host (tests); null restores it.
  void SetInventoryHost(InventoryHost* host) { mInventoryHost = host; }

 protected:
  // The game screen's answers, or the host set for a test; null for none.
  InventoryHost* Host() const;
  int32_t SlotCount() const;
  // The point of the interface scene's world in its root's space.
  ScenePoint ToInterfaceRoot(const ScenePoint& world) const;

  InventoryCellList mCells;
  SceneInventory* mPanel = nullptr;
  SceneObject* mLeftArrow = nullptr;
  SceneObject* mRightArrow = nullptr;
  SceneObject* mRightText = nullptr;
  SceneObject* mCentreText = nullptr;
  InventoryCell* mHoveredCell = nullptr;
  InventoryHost* mInventoryHost = nullptr;
};

}  // namespace Orvo
