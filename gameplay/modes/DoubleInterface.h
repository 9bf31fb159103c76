#pragma once

// The pairs mode (INT_I_SPY_DOUBLE, "double"): consecutive unfound objects
// of the search form pairs; the player clicks one object of a pair (it
// glows) and then its partner, and both fly away together.

#include <vector>

#include "gameplay/modes/Interface.h"
#include "gameplay/modes/search/ModeFlight.h"

namespace Orvo {

class cDoubleInterface : public cInterface {
 public:
  struct Pair {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;  // null while the pair is open
  };

  cDoubleInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  // param1: text key of the centre text's template.
  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  // Empties the pairs, hides the centre and right texts.
  void Deactivate() override;
  void CancelCarry() override;
  void ItemArrived(const std::string& inventoryId) override;
  // The first half of a pair glows; its partner flies both away. False for
  // an object without a whole pair, a pair with a hidden half, or a click on
  // the glowing object itself.
  bool AddItem(const InventoryItem& item) override;
  bool IsCompleted() override { return mFound >= mTotal; }
  void ShowHint() override;
  bool HasHint() const override { return true; }
  void DropLocationObjects() override;

  SceneObject* mRightText;
  SceneObject* mCentreText;
  SceneObject* mTarget;
  int32_t mTotal = 0;
  int32_t mFound = 0;
  std::wstring mTemplate;
  std::vector<Pair> mPairs;
  SceneObject* mSelected = nullptr;
  // Index into mPairs of the selected object's pair; -1 when none.
  int32_t mSelectedPair = -1;

 private:
  void UpdateTexts();
  // The object's flight, heard by the listener.
  void FlyAway(SceneObject& object, InterListener& listener, const char* flyType, const InventoryItem& item);

  // The glowing half's flight lands uncounted; its partner's reaches
  // ItemArrived.
  UncountedFlight mUncounted;
};

}  // namespace Orvo
