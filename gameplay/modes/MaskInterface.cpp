// The mask mode: the random order of the search, the slots that show the
// next objects of it, and their refill as objects are found.

#include "gameplay/modes/MaskInterface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/util/Format.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/modes/search/ModeFlight.h"
#include "gameplay/modes/search/ModeSearch.h"
#include "gameplay/modes/search/ModeTexts.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

// Plays a search in random order, a few icons at a time. Activate restores the order saved on the
// objects or draws a new one, then Refresh fills the empty slots and moves their records from
// pending to shown. AddItem starts the flight of a found object but leaves its slot and the count
// alone; ItemArrived then frees the slot, counts the object and calls Refresh for the next one.
// Slots and records point at the same location objects, so both are cleared together.
cMaskInterface::cMaskInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mArea(BindInterfaceObject("MaskArea")),
      mRightText(BindInterfaceObject("right_text")),
      mCentreText(BindInterfaceObject("center_text")) {
  AnimationCore* host = GetInterfaceHost();
  if (host == nullptr || mArea == nullptr) {
    return;
  }
  for (Slot& slot : mSlots) {
    slot.sprite = CreateSpriteObject(*host, game->MakeUniqueName("sprSpyMask"), mArea, ScenePoint(0.0f, 0.0f),
                                     GetGameImage("IMAGE_ARROW_LEFT"), false);
    if (slot.sprite == nullptr) {
      continue;
    }
    slot.sprite->SetBaseColor(RgbaColor(255, 255, 255, 255));
    // A slot shows only an object's icon: its placeholder picture would
    // stand alone in the panel, over the row's middle.
    slot.sprite->SetVisible(false);
  }
}

void cMaskInterface::LayoutSlots() {
  if (mArea == nullptr || mSlotCount <= 0) {
    return;
  }
  const SceneQuad quad = mArea->GetLocalQuad();
  const float width = quad.mCorners[1].mX - quad.mCorners[0].mX;
  const float step = std::floor(width / static_cast<float>(mSlotCount));
  for (int32_t i = 0; i < mSlotCount; ++i) {
    if (mSlots[i].sprite != nullptr) {
      // Slot centres are measured from the middle of the area: a width of 500 with 5 slots gives a
      // step of 100 and x = -200, -100, 0, 100, 200. The step is rounded down, so any remainder of
      // the width stays free on the right.
      mSlots[i].sprite->PlaceAt(ScenePoint(step / 2 - width / 2 + static_cast<float>(i) * step, 0.0f));
    }
  }
}

bool cMaskInterface::RestoreOrder(const std::vector<SceneObject*>& candidates) {
  const size_t total = candidates.size();
  std::vector<Record> records(total);
  std::vector<bool> taken(total, false);
  int32_t found = 0;
  for (SceneObject* object : candidates) {
    const int32_t index = ParseModeInt(GetProperty(*object, kPropMaskIndex), 0);
    // Each index must lie in 0 .. total - 1 and occur once. As there are total candidates, passing
    // this test for all of them means that no record is left with a null object. The members are
    // written only after that, so a failed attempt changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= total || taken[index]) {
      return false;
    }
    taken[index] = true;
    records[index].object = object;
    if (IsFound(*object)) {
      records[index].state = kFound;
      ++found;
    }
  }
  mRecords = std::move(records);
  mFound = found;
  return true;
}

void cMaskInterface::ChooseOrder(std::vector<SceneObject*> candidates) {
  mRecords.clear();
  mFound = 0;
  while (!candidates.empty()) {
    const int pick = RandomBelow(gGameRandomSeed, static_cast<int>(candidates.size()));
    SceneObject* object = candidates[pick];
    candidates.erase(candidates.begin() + pick);
    // The size before the push is the position this object is about to take: the first one drawn
    // gets 0, and RestoreOrder puts it back there by that number.
    object->SetProperty(kPropMaskIndex, FormatString("%d", static_cast<int32_t>(mRecords.size())));
    MarkChosen(*object);
    Record record{object, kPending};
    // An object found before its order was (re)chosen can no longer be
    // clicked: it must not take a slot, or the search could never end.
    if (IsFound(*object)) {
      record.state = kFound;
      ++mFound;
    }
    mRecords.push_back(record);
  }
  WriteModeVariable(SpyInitedVariable(mGame->GetLocationName(), mPhase), 1);
}

void cMaskInterface::Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                              const std::string& phase) {
  cInterface::Activate(param1, param2, param3, phase);
  mSlotCount = std::clamp(ParseModeInt(param2, 5), 0, kMaxSlots);
  LayoutSlots();
  mTotal = 0;
  mFound = 0;
  mRecords.clear();
  for (int32_t i = 0; i < mSlotCount; ++i) mSlots[i].object = nullptr;
  // Slots past this row's count, kept by an earlier wider row, show nothing either.
  for (Slot& slot : mSlots) ShowObject(slot.sprite, false);
  std::vector<SceneObject*> candidates = CollectCandidates(mGame->GetLocationRoot(), mPhase, false);
  mTotal = static_cast<int32_t>(candidates.size());
  const bool chosenBefore = ReadModeVariable(SpyInitedVariable(mGame->GetLocationName(), mPhase)) != 0;
  // Saved indexes are read only when the variable says an order was chosen. RestoreOrder leaves
  // the list itself untouched, so after a failure it is still whole for ChooseOrder.
  if (!chosenBefore || !RestoreOrder(candidates)) {
    ChooseOrder(std::move(candidates));
  }
  ShowRemaining();
  ShowObject(mRightText, true);
  ShowObject(mArea, true);
  Refresh();
}

void cMaskInterface::ShowRemaining() { SetRightCount(mRightText, mTotal - mFound); }

void cMaskInterface::Refresh() {
  auto next = mRecords.begin();
  for (int32_t i = 0; i < mSlotCount; ++i) {
    Slot& slot = mSlots[i];
    if (slot.object != nullptr) {
      continue;
    }
    // The search resumes where the previous slot stopped, since no record before that point is
    // pending. With the states found, pending, shown, pending and two empty slots, the slots take
    // the second and the fourth record.
    next = std::find_if(next, mRecords.end(), [](const Record& record) { return record.state == kPending; });
    if (next == mRecords.end()) {
      return;
    }
    next->state = kShown;
    slot.object = next->object;
    if (slot.sprite != nullptr) {
      slot.sprite->SetTexture(GetProperty(*slot.object, kPropIcon));
      slot.sprite->SetVisible(true);
    }
  }
}

bool cMaskInterface::AddItem(const InventoryItem& item) {
  // An empty slot holds null too, so without this test a null object would match it below.
  if (item.object == nullptr) {
    return false;
  }
  for (int32_t i = 0; i < mSlotCount; ++i) {
    if (mSlots[i].object == item.object) {
      LaunchModeFlight(*mGame, *this, "fly_to_mask", item.object->mId, ScenePoint(item.startX, item.startY),
                       mSlots[i].sprite);
      // The object is marked found at the click, but its record stays shown and mFound unchanged
      // until the landing, so the mode is not complete while the last icon is still in the air.
      MarkFoundAndHide(*item.object);
      mGame->PlayModeSound(kSoundSpyItem);
      // The slot keeps its object until the flight lands.
      return true;
    }
  }
  return false;
}

void cMaskInterface::ItemArrived(const std::string& inventoryId) {
  mGame->RemoveHintGroupByObjectId(inventoryId);
  for (int32_t i = 0; i < mSlotCount; ++i) {
    Slot& slot = mSlots[i];
    if (slot.object != nullptr && slot.object->mId == inventoryId) {
      ShowObject(slot.sprite, false);
      slot.object = nullptr;
      ++mFound;
      ShowRemaining();
      break;
    }
  }
  for (Record& record : mRecords) {
    // This must follow the loop above: Refresh fills only slots without an object, so the slot has
    // to be emptied first.
    if (record.state == kShown && record.object->mId == inventoryId) {
      record.state = kFound;
      Refresh();
      break;
    }
  }
}

void cMaskInterface::Deactivate() {
  mRecords.clear();
  for (int32_t i = 0; i < mSlotCount; ++i) {
    mSlots[i].object = nullptr;
    ShowObject(mSlots[i].sprite, false);
  }
  ShowObject(mRightText, false);
  ShowObject(mArea, false);
}

void cMaskInterface::DropLocationObjects() {
  mRecords.clear();
  for (Slot& slot : mSlots) {
    slot.object = nullptr;
  }
}

void cMaskInterface::CancelCarry() { mGame->DropCarriedItem(); }

void cMaskInterface::ShowHint() {
  int32_t shown = 0;
  for (const Record& record : mRecords) {
    shown += record.state == kShown ? 1 : 0;
  }
  // The draw happens even without a shown object, so that replays of
  // recorded input keep the same random sequence.
  const int32_t start = RandomBelow(gGameRandomSeed, shown);
  int32_t i = 0;
  for (const Record& record : mRecords) {
    if (record.state != kShown) {
      continue;
    }
    // Shown records before the drawn start are skipped; from there the first one with a hint group
    // gets the avatars. With 4 shown and a start of 2, the third is tried, then the fourth.
    if (i++ < start) {
      continue;
    }
    const int32_t group = mGame->FindHintGroupByObject(record.object);
    if (group >= 0) {
      mGame->AddHintAvatarsForGroup(group);
      return;
    }
  }
}

}  // namespace Orvo
