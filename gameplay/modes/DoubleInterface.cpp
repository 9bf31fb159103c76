// The pairs mode: building the pairs from the search, the glowing first half
// and the flight of a completed pair.

#include "gameplay/modes/DoubleInterface.h"

#include <utility>

#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeFlight.h"
#include "gameplay/modes/search/ModeHints.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "scene/model/SceneObject.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

namespace {

// Runs the mode in which objects are taken in twos. Activate groups the search's unfound
// candidates into mPairs and counts the open ones. AddItem then works as a two-click state machine
// held in mSelected and mSelectedPair: the first click makes an object glow, and the partner's
// click sends both off. The count moves only when the partner's flight lands in ItemArrived, so
// completion waits for the landing. The stored pointers lead into the location's scene, so
// DropLocationObjects has to run before that scene goes away.
void SetHighlight(SceneObject* object, bool on) {
  if (object == nullptr) {
    return;
  }
  if (auto* gameObject = dynamic_cast<SceneGameObject*>(object)) {
    if (on) {
      gameObject->StartHighlight(true);
    } else {
      gameObject->StopHighlight();
    }
  }
}

}  // namespace

cDoubleInterface::cDoubleInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mRightText(BindInterfaceObject("right_text")),
      mCentreText(BindInterfaceObject("center_text")),
      mTarget(BindInterfaceObject("InventoryArea")),
      mUncounted(game) {}

void cDoubleInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                                const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  mTemplate = GetGameText(param1);
  mTotal = 0;
  mFound = 0;
  mSelected = nullptr;
  mSelectedPair = -1;
  mPairs.clear();
  // Consecutive unfound candidates form the pairs; found ones count on
  // their own, so total - found is the number of pairs still open.
  for (SceneObject* object : CollectCandidates(mGame->GetLocationRoot(), mPhase, true)) {
    MarkChosen(*object);
    const bool found = IsFound(*object);
    // While the last pair lacks its second half, a found object is skipped without touching either
    // count, and the next unfound one closes the pair. Found F, found G, then unfound A and B give
    // mTotal 3 and mFound 2, so one pair remains.
    if (!mPairs.empty() && mPairs.back().second == nullptr) {
      if (!found) {
        mPairs.back().second = object;
      }
      continue;
    }
    if (!found) {
      mPairs.push_back(Pair{object, nullptr});
    } else {
      ++mFound;
    }
    ++mTotal;
  }
  UpdateTexts();
  ShowObject(mCentreText, true);
  ShowObject(mRightText, true);
}

void cDoubleInterface::UpdateTexts() {
  SetPanelText(mCentreText, FormatRemaining(mTemplate, mTotal - mFound));
  SetRightCount(mRightText, mTotal - mFound);
}

void cDoubleInterface::Deactivate() {
  // A glowing first half would otherwise glow on under the next mode.
  SetHighlight(mSelected, false);
  mPairs.clear();
  mSelected = nullptr;
  mSelectedPair = -1;
  ShowObject(mCentreText, false);
  ShowObject(mRightText, false);
}

// Unlike Deactivate, this calls nothing on the selected object and leaves the texts as they are.
void cDoubleInterface::DropLocationObjects() {
  mPairs.clear();
  mSelected = nullptr;
  mSelectedPair = -1;
}

void cDoubleInterface::CancelCarry() { mGame->DropCarriedItem(); }

void cDoubleInterface::FlyAway(SceneObject& object, InterListener& listener, const char* flyType,
                               const InventoryItem& item) {
  LaunchModeFlight(*mGame, listener, flyType, object.mId, ScenePoint(item.startX, item.startY), mTarget);
  MarkFoundAndHide(object);
}

bool cDoubleInterface::AddItem(const InventoryItem& item) {
  if (item.object == nullptr) {
    return false;
  }
  int32_t pairIndex = -1;
  for (size_t i = 0; i < mPairs.size(); ++i) {
    if (mPairs[i].first == item.object || mPairs[i].second == item.object) {
      pairIndex = static_cast<int32_t>(i);
      break;
    }
  }
  // The last of an odd number of unfound candidates has no partner and is refused here, so it does
  // not start to glow.
  if (pairIndex < 0 || mPairs[pairIndex].second == nullptr) {
    return false;
  }
  const Pair& pair = mPairs[pairIndex];
  if (!pair.first->IsEffectivelyVisible() || !pair.second->IsEffectivelyVisible() || item.object == mSelected) {
    return false;
  }
  if (mSelected != nullptr && pairIndex == mSelectedPair) {
    // The partner of the glowing object: both fly, and only the second
    // flight is counted when it lands.
    FlyAway(*mSelected, mUncounted, "fly_to_double0", item);
    FlyAway(*item.object, *this, "fly_to_double", item);
    mGame->PlayModeSound(kSoundSpyItem);
    return true;
  }
  // A click in another pair moves the glow: the old object loses it before mSelected is
  // overwritten, since the pointer is gone afterwards. On the first click mSelected is null and
  // the helper does nothing.
  SetHighlight(mSelected, false);
  mSelected = item.object;
  mSelectedPair = pairIndex;
  SetHighlight(mSelected, true);
  return true;
}

void cDoubleInterface::ItemArrived(const std::string& inventoryId) {
  mGame->RemoveHintGroupByObjectId(inventoryId);
  ++mFound;
  UpdateTexts();
}

void cDoubleInterface::ShowHint() {
  if (mSelected != nullptr) {
    // With a half selected, the hint points at that object's group; a negative group means it has
    // none, and the random hint is used instead.
    const int32_t group = mGame->FindHintGroupByObject(mSelected);
    if (group >= 0) {
      mGame->AddHintAvatarsForGroup(group);
      return;
    }
  }
  ShowRandomHintGroup(*mGame);
}

}  // namespace Orvo
