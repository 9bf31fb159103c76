// The pair mode: icon cells built from the search, and objects completed
// when their carried icon is deleted.

#include "gameplay/modes/PareInterface.h"

#include <algorithm>
#include <utility>

#include "core/util/Format.h"
#include "gameplay/inventory/InventoryCell.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"

namespace Orvo {

// Turns the inventory panel into a list of icons to use on objects in the scene. Activate builds
// one cell and one pair for each visible candidate, the cell name linking the two. RemoveItem
// follows that name back to the object, marks it complete and hides it. The number shown comes
// from the objects' complete property, while IsCompleted looks at the cells that are left.
cPareInterface::cPareInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInventoryInterface(game, modeIndex, std::move(typeName)) {}

void cPareInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                              const std::string& phase) {
  mPairs.clear();
  ClearCells();
  cInventoryInterface::Activate(param1, param2, param3, phase);
  int32_t number = 0;
  for (SceneObject* object : CollectCandidates(mGame->GetLocationRoot(), mPhase, false)) {
    ++number;
    MarkChosen(*object);
    // The number has already advanced, so a hidden object leaves a gap instead of renaming those
    // after it: visible, hidden, visible gives ispy1 and ispy3.
    if (!object->IsEffectivelyVisible()) {
      continue;
    }
    const std::string cellName = FormatString("ispy%d", number);
    InventoryCell* cell = GetOrCreateCell(cellName);
    cell->Set(1, GetProperty(*object, kPropIcon), std::string(), false, false, false, 0.0f, 0.0f, 1, false, 1,
              std::string(), std::string());
    // Complete at once: the icon is there to be taken, not to be collected.
    cell->collected = 1;
    mPairs.push_back(PairEntry{cellName, object});
  }
  // Laid out once all cells exist, because the arrows depend on the whole row.
  LayoutCells(false);
  ShowObject(mRightText, true);
  ShowRemaining();
}

void cPareInterface::ShowRemaining() {
  const auto remaining = std::count_if(mPairs.begin(), mPairs.end(), [](const PairEntry& entry) {
    return !entry.object->HasProperty(kPropComplete);
  });
  SetRightCount(mRightText, static_cast<int32_t>(remaining));
}

void cPareInterface::Deactivate() {
  ShowObject(mRightText, false);
  cInventoryInterface::Deactivate();
  mPairs.clear();
}

void cPareInterface::CancelCarry() { mGame->DropCarriedItem(); }

void cPareInterface::RemoveItem(const std::string& name) {
  cInventoryInterface::RemoveItem(name);
  for (PairEntry& entry : mPairs) {
    if (entry.cellName != name) {
      continue;
    }
    mGame->PlayModeSound(kSoundSpyItem);
    // Set before ShowRemaining runs below, which counts the pairs whose object lacks this
    // property; the pair itself stays in the list.
    entry.object->SetProperty(kPropComplete, "1");
    mGame->RemoveHintGroupByObject(entry.object);
    entry.object->SetVisible(false);
    break;
  }
  ShowRemaining();
}

void cPareInterface::ShowHint() {
  // Only groups with an index below the slot count can be drawn: 6 slots and 9 groups give 0 .. 5.
  // With no group or no slot the method returns before the draw and uses up no random number.
  const int32_t limit = std::min(SlotCount(), mGame->GetHintGroupCount());
  if (limit <= 0) {
    return;
  }
  const int32_t group = RandomBelow(gGameRandomSeed, limit);
  mGame->AddHintAvatarsForGroup(group);
  if (SceneObject* target = mGame->GetHintGroupFirstObject(group)) {
    mGame->AddHintMovableAvatar(target->mId, 2);
  }
}

}  // namespace Orvo
