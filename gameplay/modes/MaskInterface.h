#pragma once

// The mask mode (INT_I_SPY_MASK, "mask"): a row of slots shows the icons of
// a few objects at a time, in a random order fixed once per location and
// phase; a found object frees its slot for the next one in that order.

#include <array>
#include <vector>

#include "gameplay/modes/Interface.h"

namespace Orvo {

class SceneSprite;

class cMaskInterface : public cInterface {
 public:
  static constexpr int32_t kMaxSlots = 10;

  enum RecordState : int32_t { kPending = 0, kShown = 1, kFound = 2 };

  struct Slot {
    SceneObject* object = nullptr;  // the location object shown, or null
    SceneSprite* sprite = nullptr;  // owned by the interface scene
  };
  struct Record {
    SceneObject* object = nullptr;
    int32_t state = kPending;
  };

  // Creates the ten slot sprites under "MaskArea".
  cMaskInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // param2: the slot count (empty 5, at most 10, not a number 0).
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;
  void CancelCarry() override;
  void ItemArrived(const std::string& inventoryId) override;
  // Only an object shown in a slot can be found; false for any other.
  bool AddItem(const InventoryItem& item) override;
  // Every empty slot takes the next pending object.
  void Refresh() override;
  bool IsCompleted() override { return mFound >= mTotal; }
  void ShowHint() override;
  bool HasHint() const override { return true; }
  void DropLocationObjects() override;

  SceneObject* mArea;
  int32_t mSlotCount = 5;
  std::array<Slot, kMaxSlots> mSlots{};
  std::vector<Record> mRecords;
  SceneObject* mRightText;
  SceneObject* mCentreText;
  int32_t mTotal = 0;
  int32_t mFound = 0;

 private:
  void LayoutSlots();
  // The saved order; false when an index is missing, outside the search or
  // repeated, so that the order must be chosen again.
  bool RestoreOrder(const std::vector<SceneObject*>& candidates);
  void ChooseOrder(std::vector<SceneObject*> candidates);
  void ShowRemaining();
};

}  // namespace Orvo
