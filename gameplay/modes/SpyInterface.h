#pragma once

// The classic hidden-object list (INT_I_SPY, "classic"): a grid of object
// names on the panel; each found object flies to its name, which fades. The
// listed objects are chosen at random the first time a location and phase
// are played and stay fixed through their saved properties; objects hidden
// at that moment (they appear later) are always listed, in a second font.

#include <array>
#include <vector>

#include "gameplay/modes/Interface.h"

namespace Orvo {

class SceneText;

class cSpyInterface : public cInterface {
 public:
  // The grid never lists more names than there are slot texts.
  static constexpr int32_t kSlotCount = 25;

  struct Slot {
    SceneObject* entry = nullptr;  // the listed location object, or null
    SceneText* text = nullptr;     // owned by the interface scene
    bool found = false;
  };

  // Creates the 25 slot texts under "SpyArea".
  cSpyInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // param2, param3: columns and rows (empty 4 and 3, not a number 0).
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;
  void CancelCarry() override;
  void ItemArrived(const std::string& inventoryId) override;
  // Flies the object to its name; always true.
  bool AddItem(const InventoryItem& item) override;
  bool IsCompleted() override { return mFound >= mTotal; }
  void ShowHint() override;
  bool HasHint() const override { return true; }
  void DropLocationObjects() override;

  // The slots in use: columns x rows, never below 0 nor above 25.
  int32_t UsedSlots() const;

  SceneObject* mArea;
  std::array<Slot, kSlotCount> mSlots{};
  int32_t mColumns = 4;
  int32_t mRows = 3;
  SceneObject* mRightText;
  SceneObject* mCentreText;
  int32_t mTotal = 0;
  int32_t mFound = 0;

 private:
  void LayoutSlots();
  // The objects to list, at most UsedSlots() of them.
  std::vector<SceneObject*> ChooseList();
};

}  // namespace Orvo
