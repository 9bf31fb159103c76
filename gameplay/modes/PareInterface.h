#pragma once

// The pair mode (INT_I_SPY_PARE, "pare"): the inventory panel shows an icon
// for each object to find; the player takes an icon onto the mouse and uses
// it on its object in the scene, and when the scripts delete the carried
// icon the object counts as found. The cells are this mode's own, rebuilt at
// every activation and never saved.

#include <string>
#include <vector>

#include "gameplay/modes/InventoryInterface.h"

namespace Orvo {

class cPareInterface : public cInventoryInterface {
 public:
  struct PairEntry {
    std::string cellName;
    SceneObject* object = nullptr;  // not owned
  };

  cPareInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // One complete icon cell "ispy<k>" per visible candidate (k numbers every
  // candidate in walk order, hidden ones included).
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  // Hides the right text and the panel, then forgets the pairs.
  void Deactivate() override;
  void CancelCarry() override;
  // The carried icon was deleted: its object is found.
  void RemoveItem(const std::string& name) override;
  bool IsCompleted() override { return mCells.GetCount() == 0; }
  void ShowHint() override;
  bool HasHint() const override { return true; }
  void DropLocationObjects() override { mPairs.clear(); }

  std::vector<PairEntry> mPairs;

 private:
  void ShowRemaining();
};

}  // namespace Orvo
