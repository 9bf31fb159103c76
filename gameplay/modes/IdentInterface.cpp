// The identical-objects mode: per-group counts and the centre text that
// shows what remains.

#include "gameplay/modes/IdentInterface.h"

#include <utility>

#include "core/util/Format.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeFlight.h"
#include "gameplay/modes/search/ModeHints.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "scene/model/SceneObject.h"
#include "scene/services/GameLookups.h"

namespace Orvo {

// Counts alike objects that the player may take in any order. Activate tallies the candidates
// overall and per group, AddItem launches a flight for a taken object, and ItemArrived finishes
// the count. The two levels move at different moments, mGroups at launch and mFound at landing,
// while the centre text is redrawn only on activation and on landing.
cIdentInterface::cIdentInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mRightText(BindInterfaceObject("right_text")),
      mCentreText(BindInterfaceObject("center_text")),
      mTarget(BindInterfaceObject("InventoryArea")) {}

int32_t cIdentInterface::GroupOf(const SceneObject& object) {
  // An object without an index falls into group 0, while 32 or -1 gives -1. Callers must test for
  // that before indexing mGroups.
  const int32_t index = ParseModeInt(GetProperty(object, kPropSpyIndex), 0);
  return index >= 0 && index < kGroupCount ? index : -1;
}

void cIdentInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                               const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  mTemplate = GetGameText(param1);
  mTotal = 0;
  mFound = 0;
  mGroups.fill(GroupCount());
  for (SceneObject* object : CollectCandidates(mGame->GetLocationRoot(), mPhase, false)) {
    const int32_t group = GroupOf(*object);
    ++mTotal;
    if (group >= 0) {
      ++mGroups[group].total;
    }
    MarkChosen(*object);
    // Objects found earlier stay in the totals as well as in the found counts, so 5 candidates
    // with 2 found show 3 remaining.
    if (IsFound(*object)) {
      ++mFound;
      if (group >= 0) {
        ++mGroups[group].found;
      }
    }
  }
  UpdateCentreText();
  ShowObject(mCentreText, true);
}

void cIdentInterface::UpdateCentreText() {
  // The number of fields in the template picks the case, so the format call gets as many values as
  // the text prints.
  switch (CountNumberFields(mTemplate)) {
    case 0: SetPanelText(mCentreText, mTemplate); break;
    case 1: SetPanelText(mCentreText, FormatWide(mTemplate, mTotal - mFound)); break;
    case 2:
      // Groups drop at launch, but this text waits for a landing: with 3 objects in group 0 and 2
      // in flight, the first landing shows 1 for the group, while mTotal - mFound is 2.
      SetPanelText(mCentreText,
                   FormatWide(mTemplate, mGroups[0].total - mGroups[0].found, mGroups[1].total - mGroups[1].found));
      break;
    default:
      // More numbers than the mode knows: the text stays as it was.
      break;
  }
}

void cIdentInterface::Deactivate() {
  ShowObject(mCentreText, false);
  ShowObject(mRightText, false);
}

void cIdentInterface::CancelCarry() { mGame->DropCarriedItem(); }

bool cIdentInterface::AddItem(const InventoryItem& item) {
  if (item.object == nullptr) {
    return false;
  }
  mGame->PlayModeSound(kSoundSpyItem);
  LaunchModeFlight(*mGame, *this, "fly_to_ident", item.object->mId, ScenePoint(item.startX, item.startY), mTarget);
  MarkFoundAndHide(*item.object);
  // The group counts when the object starts to fly, the overall count when
  // it lands.
  const int32_t group = GroupOf(*item.object);
  if (group >= 0) {
    ++mGroups[group].found;
  }
  return true;
}

void cIdentInterface::ItemArrived(const std::string& inventoryId) {
  mGame->RemoveHintGroupByObjectId(inventoryId);
  ++mFound;
  UpdateCentreText();
  SetRightCount(mRightText, mTotal - mFound);
}

void cIdentInterface::ShowHint() { ShowRandomHintGroup(*mGame); }

}  // namespace Orvo
