// Play-mode switching: the mode a location asks for (or, for a won phase,
// the one it had last), the one-time mode balloon, and the hint registry of
// the objects the new mode searches for.

#include <algorithm>

#include "gameplay/modes/Interface.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

// The order is fixed: ChangeInterface writes values[i] under suffix i and reads them back by
// position, and LoadGame has its own list in the same order. For a location "attic" the mode type
// is kept in "attic_LAST_TYPE".
constexpr const char* kLastSuffixes[] = {"_LAST_TYPE", "_LAST_PHASE", "_LAST_PARAM1", "_LAST_PARAM2", "_LAST_PARAM3"};

std::string StringVar(const std::string& name) {
  return gSceneStateManager != nullptr ? gSceneStateManager->GetStringVar(name) : std::string();
}

// A clickable object still to be found in the current search.
bool IsHintCandidate(const SceneObject& object) {
  // Only presence counts: any non-empty text in _bComplete, even "0", takes the object out of the
  // search.
  return object.IsGameObject() && !GetProperty(object, "_bChoose").empty() && GetProperty(object, "_bComplete").empty();
}

void CollectCandidates(SceneObject* object, std::vector<SceneObject*>* out) {
  // A parent goes in before its children and siblings keep their order; BuildHintRegistry pairs
  // objects by this order in kInterfaceDouble.
  if (IsHintCandidate(*object)) out->push_back(object);
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    CollectCandidates(child, out);
}

// Every other clickable object of the spy group, in tree order.
void AddSpyGroupMembers(SceneObject* object, const std::string& groupId, HintGroup* group) {
  // The candidate that opened the group is already its first target; ContainsObject keeps the walk
  // from adding it again.
  if (object->IsGameObject() && GetProperty(*object, "_spyGroupID") == groupId && !group->ContainsObject(object))
    group->targets.push_back(HintTarget{object, std::string()});
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    AddSpyGroupMembers(child, groupId, group);
}

}  // namespace

void cGame::ChangeInterface(const std::string& type, const std::string& phase, const std::string& param1,
                            const std::string& param2, const std::string& param3, bool force) {
  int32_t won = 0;
  // The win flag belongs to one phase of one location, as in "attic_ISPY_WIN_2"; without a state
  // manager it stays 0 and the phase counts as not won.
  if (gSceneStateManager != nullptr) gSceneStateManager->GetIntVar(mLocationName + "_ISPY_WIN_" + phase, &won);
  mPhaseWon = won;
  if (won != 0 && !force) {
    // A won phase is never played again: back to the mode set last here.
    const std::string lastType = StringVar(mLocationName + kLastSuffixes[0]);
    const std::string lastPhase = StringVar(mLocationName + kLastSuffixes[1]);
    const std::string last1 = StringVar(mLocationName + kLastSuffixes[2]);
    const std::string last2 = StringVar(mLocationName + kLastSuffixes[3]);
    const std::string last3 = StringVar(mLocationName + kLastSuffixes[4]);
    // Passing force as true limits this to one extra call, even when the last phase is itself won.
    // That call also sets mPhaseWon anew, for the phase it returns to.
    ChangeInterface(lastType, lastPhase, last1, last2, last3, true);
    return;
  }

  const int32_t index = InterfaceIndexOf(type);
  // The old mode is deactivated while mCurrentMode still points to it; the phase, index and
  // pointer are then replaced before Activate, so anything it calls sees the new mode.
  if (mCurrentModeIndex < kInterfaceCount && mCurrentMode != nullptr) mCurrentMode->Deactivate();
  mPhase = phase;
  mCurrentModeIndex = index;
  mCurrentMode = mModes[index].get();
  mCurrentMode->Activate(param1, param2, param3, phase);
  if (gSceneStateManager != nullptr) {
    // A request turned back by a won phase has returned above, so it never overwrites these five
    // values. LoadGame also reads them to restore the mode.
    const std::string values[] = {type, phase, param1, param2, param3};
    for (size_t i = 0; i < std::size(values); ++i)
      gSceneStateManager->SetStringVar(mLocationName + kLastSuffixes[i], values[i]);
  }

  if (index != kInterfaceEmpty) {
    FrontEndServices& frontEnd = GetFrontEndServices();
    if (GetLocationRoot() != nullptr && !frontEnd.GetShowTutorials() && frontEnd.GetDifficulty() != 1 &&
        IsModeBalloonPending()) {
      SceneObject* balloon = FindInterfaceObject("ispy_hint_" + InterfaceShortName(index));
      if (balloon != nullptr && balloon->mTypeId == kTypeBalloon) {
        balloon->SetVisible(true);
        // The location is noted only once a balloon was really shown; if none is found, it stays
        // pending for the next mode change here.
        mBalloonLocations.push_back(mLocationName);
      }
    }
    BuildHintRegistry(index);
  }
  if (index == kInterfaceAnim) {
    if (mMessageBalloon != nullptr && mMessageBalloon->IsEffectivelyVisible()) mMessageBalloon->StartHideEffect();
    if (mMonologBalloon != nullptr && mMonologBalloon->IsEffectivelyVisible()) mMonologBalloon->StartHideEffect();
    // MouseMove returns early in this mode without touching the cursor, so the last hover's cursor
    // and tooltip must be cleared here.
    SetRegularCursor(std::wstring());
  }
  // Replaying the last pointer position brings the hover, cursor and tooltip in line with the new
  // mode before the mouse moves again.
  MouseMove(static_cast<int32_t>(mPointerX), static_cast<int32_t>(mPointerY));
}

bool cGame::IsModeBalloonPending() const {
  if (mLocationHost == nullptr) return false;
  // The list holds location names without modes, so one balloon uses up the location for all its
  // modes.
  return std::find(mBalloonLocations.begin(), mBalloonLocations.end(), mLocationName) == mBalloonLocations.end();
}

void cGame::BuildHintRegistry(int32_t modeIndex) {
  // Clearing comes before the early returns, so a mode without a search doesn't keep the previous
  // mode's groups.
  mHintRegistry.Clear();
  if (modeIndex == kInterfaceQuest || modeIndex == kInterfaceAnim || modeIndex == kInterfaceEmpty) return;
  SceneObject* root = GetLocationRoot();
  if (root == nullptr) return;
  std::vector<SceneObject*> candidates;
  CollectCandidates(root, &candidates);

  if (modeIndex == kInterfaceSpy) {
    for (SceneObject* candidate : candidates) {
      // An earlier member of the same spy group may have brought this one in. With A, B, C where A
      // and C share an ID, the groups are {A, C} and {B}, and C is skipped here.
      if (mHintRegistry.FindByObject(candidate) != nullptr) continue;
      HintGroup& group = mHintRegistry.AddGroup();
      group.targets.push_back(HintTarget{candidate, std::string()});
      const std::string groupId = GetProperty(*candidate, "_spyGroupID");
      if (!groupId.empty()) AddSpyGroupMembers(root, groupId, &group);
    }
  } else if (modeIndex == kInterfaceDouble) {
    // Neighbours in tree order form a pair, so reordering the scene changes the pairs. Five
    // candidates give {0, 1}, {2, 3} and {4} alone.
    for (size_t i = 0; i < candidates.size(); i += 2) {
      HintGroup& group = mHintRegistry.AddGroup();
      group.targets.push_back(HintTarget{candidates[i], std::string()});
      if (i + 1 < candidates.size()) group.targets.push_back(HintTarget{candidates[i + 1], std::string()});
    }
  } else {
    for (SceneObject* candidate : candidates) mHintRegistry.AddGroup().targets.push_back(HintTarget{candidate, {}});
  }
}

// ---- The registry as the modes see it: groups by index ----

HintGroup* cGame::HintGroupAt(int32_t index) {
  if (index < 0) return nullptr;
  for (HintGroup& group : mHintRegistry.Groups())
    if (index-- == 0) return &group;
  return nullptr;
}

int32_t cGame::FindHintGroupByObject(const SceneObject* object) {
  int32_t index = 0;
  for (const HintGroup& group : mHintRegistry.Groups()) {
    if (group.ContainsObject(object)) return index;
    ++index;
  }
  // HintGroupAt turns -1 into null, so the result can go straight to the methods that take a group
  // index.
  return -1;
}

int32_t cGame::FindHintGroupByName(const std::string& text) {
  int32_t index = 0;
  for (const HintGroup& group : mHintRegistry.Groups()) {
    for (const HintTarget& target : group.targets)
      if (target.text == text) return index;
    ++index;
  }
  return -1;
}

SceneObject* cGame::GetHintGroupFirstObject(int32_t group) {
  HintGroup* found = HintGroupAt(group);
  // For a spy group this is the candidate that opened it; an unknown index or a group without
  // targets gives null.
  return found != nullptr && !found->targets.empty() ? found->targets.front().object : nullptr;
}

void cGame::AddHintAvatarsForGroup(int32_t group) {
  HintGroup* found = HintGroupAt(group);
  if (found == nullptr) return;
  std::vector<SceneObject*> objects;
  for (const HintTarget& target : found->targets) objects.push_back(target.object);
  mHintAvatars.AddAvatarsAtObjects(objects);
}

void cGame::AddHintAvatarAtObject(SceneObject* object) { mHintAvatars.AddAvatarAtObject(object); }

// The kind of avatar is the movable one whatever the caller names.
void cGame::AddHintMovableAvatar(const std::string& cellName, int32_t /*kind*/) {
  // The cast gives null when the current inventory is of another class, and that null is passed
  // on.
  mHintAvatars.AddMovableAvatar(cellName, dynamic_cast<cInventoryInterface*>(GetCurrentInventory()));
}

}  // namespace Orvo
