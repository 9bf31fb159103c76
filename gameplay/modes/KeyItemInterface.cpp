// The key-item mode: counting the key items of the search, sending them into
// the inventory and closing the exits once the last one flies.

#include "gameplay/modes/KeyItemInterface.h"

#include <utility>

#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeHints.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "scene/model/SceneObject.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/services/GameLookups.h"

namespace Orvo {

// Runs a search whose found objects fly into the quest mode's inventory while this mode keeps the
// count. Activate gathers the location's candidates; AddItem launches a flight with this mode as
// its listener and counts it as in flight; ItemArrived turns it into an arrived one and refreshes
// the centre text. Completion therefore waits for landings, not for clicks.
cKeyItemInterface::cKeyItemInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mRightText(BindInterfaceObject("right_text")),
      mCentreText(BindInterfaceObject("center_text")),
      mArea(BindInterfaceObject("InventoryArea")) {}

void cKeyItemInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                                 const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  mTemplate = GetGameText(param1);
  mTotal = 0;
  mArrived = 0;
  mList.clear();
  for (SceneObject* object : CollectCandidates(mGame->GetLocationRoot(), mPhase, false)) {
    MarkChosen(*object);
    ++mTotal;
    mList.push_back(object);
    // An object found earlier counts as arrived at once: with 4 candidates and 1 already found,
    // the text starts from 3 remaining.
    mArrived += IsFound(*object) ? 1 : 0;
  }
  UpdateCentreText();
  ShowObject(mCentreText, true);
}

void cKeyItemInterface::UpdateCentreText() { SetPanelText(mCentreText, FormatRemaining(mTemplate, mTotal - mArrived)); }

void cKeyItemInterface::Deactivate() {
  mList.clear();
  ShowObject(mCentreText, false);
}

void cKeyItemInterface::CancelCarry() { mGame->DropCarriedItem(); }

bool cKeyItemInterface::AddItem(const InventoryItem& item) {
  if (mGame->GetLocationRoot() == nullptr || mGame->IsLocationTransitionRunning()) {
    return false;
  }
  mGame->PlayModeSound(kSoundSpyItem);
  if (auto* inventory = dynamic_cast<cInventoryInterface*>(mGame->GetInterface(kInterfaceQuest))) {
    inventory->AddItemFly("fly_key_item", item, *this);
  }
  if (item.object != nullptr) {
    MarkFoundAndHide(*item.object);
  }
  ++mInFlight;
  // Flights under way count here, so the exits close at the last click rather than at the last
  // landing. With 3 items, 1 arrived and 1 flying, the next click gives 1 + 2 >= 3, though the
  // text shows 2 remaining until one lands.
  if (mArrived + mInFlight >= mTotal) {
    CloseExits();
  }
  return true;
}

void cKeyItemInterface::CloseExits() {
  WalkLocation(mGame->GetLocationRoot(), [](SceneObject& object) {
    if (auto* click = dynamic_cast<ConditionClick*>(&object); click != nullptr && click->HasChangeLocation()) {
      click->SetVisible(false);
    }
  });
}

void cKeyItemInterface::ItemArrived(const std::string& inventoryId) {
  mGame->RemoveHintGroupByObjectId(inventoryId);
  if (cInterface* inventory = mGame->GetInterface(kInterfaceQuest)) {
    // The flight reports to this mode alone, so the landing is passed on for the quest mode to
    // handle as well.
    inventory->ItemArrived(inventoryId);
  }
  ++mArrived;
  --mInFlight;
  UpdateCentreText();
}

void cKeyItemInterface::ShowHint() { ShowRandomHintGroup(*mGame); }

}  // namespace Orvo
