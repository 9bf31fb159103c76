#pragma once

// The key-item mode (INT_KEY_ITEM, "key"): a search for a few key items that
// fly into the ordinary inventory and are counted there; the centre text
// shows how many remain. Once the last one is on its way the location's
// exits stop reacting to clicks.

#include <vector>

#include "gameplay/modes/Interface.h"

namespace Orvo {

class cKeyItemInterface : public cInterface {
 public:
  cKeyItemInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // param1: text key of the centre text's template.
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;
  void CancelCarry() override;
  void ItemArrived(const std::string& inventoryId) override;
  // Sends the item to the inventory mode's cells; false while no location
  // is loaded or a location change runs.
  bool AddItem(const InventoryItem& item) override;
  bool IsCompleted() override { return mArrived >= mTotal; }
  void ShowHint() override;
  bool HasHint() const override { return true; }
  void DropLocationObjects() override { mList.clear(); }

  SceneObject* mRightText;
  SceneObject* mCentreText;
  SceneObject* mArea;
  int32_t mTotal = 0;
  int32_t mArrived = 0;
  // Launched and not yet arrived; kept across activations.
  int32_t mInFlight = 0;
  std::wstring mTemplate;
  std::vector<SceneObject*> mList;  // not owned

 private:
  void UpdateCentreText();
  // Hides every click condition of the location that changes location.
  void CloseExits();
};

}  // namespace Orvo
