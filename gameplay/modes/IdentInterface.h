#pragma once

// The identical-objects mode (INT_I_SPY_IDENT, "ident"): many alike objects,
// counted per group ("_iSpyIndex" 0 .. 31); the centre text shows how many
// remain overall, or in groups 0 and 1, as its template asks.

#include <array>

#include "gameplay/modes/Interface.h"

namespace Orvo {

class cIdentInterface : public cInterface {
 public:
  static constexpr int32_t kGroupCount = 32;

  struct GroupCount {
    int32_t total = 0;
    int32_t found = 0;
  };

  cIdentInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // param1: text key of the centre text's template.
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  // Hides the centre and right texts.
  void Deactivate() override;
  void CancelCarry() override;
  void ItemArrived(const std::string& inventoryId) override;
  // Flies the object to the panel; always true.
  bool AddItem(const InventoryItem& item) override;
  bool IsCompleted() override { return mFound >= mTotal; }
  void ShowHint() override;
  bool HasHint() const override { return true; }

  // The group of an object's "_iSpyIndex" (empty is 0); -1 when the value
  // lies outside 0 .. 31, so it is counted overall but in no group.
  static int32_t GroupOf(const SceneObject& object);

  SceneObject* mRightText;
  SceneObject* mCentreText;
  SceneObject* mTarget;
  int32_t mTotal = 0;
  int32_t mFound = 0;
  std::wstring mTemplate;
  std::array<GroupCount, kGroupCount> mGroups{};

 private:
  void UpdateCentreText();
};

}  // namespace Orvo
