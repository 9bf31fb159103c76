// The chain reaction on twelve places: the stages carried by two clicks onto
// free places, the bag that starts the run, the eight checkers that judge
// each element when the run reaches it, and the reset after a stopped run.

#include "minigames/tracks/SequenceMiniGame.h"

#include <string>

#include "core/util/Format.h"
#include "minigames/common/Placement.h"
#include "minigames/tracks/ChainRun.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

bool Finished(const SceneObject* object) { return ChainProgress(object) >= 1.0f; }

// Not yet played in this run: still and at its first key.
bool Unplayed(const SceneObject* object) { return !IsChainPlaying(object) && ChainProgress(object) == 0.0f; }

}  // namespace

SequenceMiniGame::SequenceMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("SequenceMiniGame");
}

void SequenceMiniGame::InitGame() {
  mBagZone = FindObject("zona_meshok");
  mBag = FindObject("meshok_na_polke");
  mObjects = FindObject("Objects");
  mReady = mBag != nullptr && mObjects != nullptr;
  for (int32_t e = 0; e < kElementCount; ++e) {
    mElements[e] = ElementState{};
    mElements[e].object = FindObject(kChainElementNames[e]);
    mReady = mReady && mElements[e].object != nullptr;
  }
  for (int32_t i = 0; i < 4; ++i) mPumpkins[i] = FindObject(FormatString("Pumpkin%i", i));
  for (int32_t i = 0; i < 2; ++i) {
    mWaters[i] = FindObject(FormatString("Water%i", i));
    mBalls[i] = FindObject(FormatString("Ball%i", i));
  }
  mBirdParts = {FindObject("Bird1"), FindObject("Bird2"), FindObject("Head1"), FindObject("Head2")};
  for (int32_t p = 0; p < kPositions; ++p) {
    mSpots[p] = FindObject(FormatString("Position%i", p));
    mReady = mReady && mSpots[p] != nullptr;
  }
  if (!mReady) {
    DebugLog("SequenceMiniGame %s: the bag, \"Objects\", an element or a place 0..11 is missing", mId);
    return;
  }
  // Still the scene file's values: the stored state comes after OnInit.
  for (size_t s = 0; s < kStages.size(); ++s) {
    int32_t position = -1;
    ReadSavedInt(*mElements[kStages[s]].object, kChainCurrentPosition, 0, kPositions - 1, &position);
    mScenePositions[s] = position;
  }
}

// ---- Loading ------------------------------------------------------------------------------

void SequenceMiniGame::PrimePositionSpots() {
  for (SceneObject* spot : mSpots) {
    spot->SetVisible(true);
    spot->PlayAnimationTree(true);
    spot->SetVisible(false);
  }
}

void SequenceMiniGame::ResetChain() {
  for (ElementState& element : mElements) RewindChain(element.object);
  mChain = 0;
  mResetCountdown = kResetTicks;
}

void SequenceMiniGame::ReadPositions() {
  mOccupied.fill(false);
  UpdateTransformTree();
  for (int32_t e = 0; e < kElementCount; ++e) {
    ElementState& element = mElements[e];
    element.truePosition = element.object->GetIntProperty(kChainTruePosition);
    element.current = element.object->GetIntProperty(kChainCurrentPosition);
  }
  // The fixed elements first: a stage never restores onto one of them.
  for (int32_t e = 0; e < kElementCount; ++e) {
    const int32_t at = mElements[e].current;
    const bool stage = e == kCouple || e == kBirds || e == kStatue;
    if (!stage && InTrack(at)) mOccupied[at] = true;
  }
  for (size_t s = 0; s < kStages.size(); ++s) {
    ElementState& element = mElements[kStages[s]];
    int32_t at = -1;
    if (!ReadSavedInt(*element.object, kChainCurrentPosition, 0, kPositions - 1, &at) || mOccupied[at]) {
      at = mScenePositions[s];
      if (!InTrack(at) || mOccupied[at]) {
        at = 0;
        while (at < kPositions && mOccupied[at]) ++at;
      }
      DebugLog("SequenceMiniGame %s: %s saved on no free place (\"%s\"); it stands on %i", mId, element.object->mId,
               GetProperty(*element.object, kChainCurrentPosition), at);
      element.object->SetIntProperty(kChainCurrentPosition, at);
    }
    // Eight elements on twelve places always leave one free.
    element.current = at;
    mOccupied[at] = true;
    PutOnSpot(kStages[s], at);
  }
}

void SequenceMiniGame::RestoreGame() {
  if (!mReady) return;
  PrimePositionSpots();
  ResetChain();
  ReadPositions();
  mCarried = -1;
  mWon = false;
  mRunning = false;
  mRewindPending = false;
}

void SequenceMiniGame::LoadState() {
  if (!mReady) return;
  PrimePositionSpots();
  ResetChain();
  ReadPositions();
  mCarried = -1;
  mWon = false;
  // The run is not saved: a location shown again starts without one.
  mRunning = false;
  mRewindPending = false;
  ShowChain(mBagZone, true);
}

void SequenceMiniGame::SaveState() {
  if (!mReady) return;
  PutBackCarried();
  for (Element e : kStages) mElements[e].object->SetIntProperty(kChainCurrentPosition, mElements[e].current);
}

// ---- Arranging ----------------------------------------------------------------------------

void SequenceMiniGame::PutOnSpot(Element e, int32_t position) {
  SceneObject* object = mElements[e].object;
  const ScenePoint spot = mSpots[position]->GetWorldOrigin();
  SetCombinedPosition(*object, object->mParent != nullptr ? object->mParent->WorldToLocal(spot) : spot);
}

void SequenceMiniGame::SetStageLayers(int32_t carried) {
  for (size_t s = 0; s < kStages.size(); ++s)
    mElements[kStages[s]].object->SetIntProperty("_iLayer", static_cast<int32_t>(s) == carried ? 1 : 0);
  mObjects->SortChildrenByLayer();
}

void SequenceMiniGame::ShowFreeSpots(bool shown) {
  for (int32_t p = 0; p < kPositions; ++p)
    if (!mOccupied[p]) mSpots[p]->SetVisible(shown);
}

bool SequenceMiniGame::StageHit(int32_t stage, int32_t x, int32_t y) const {
  const auto hit = [x, y](SceneObject* object) {
    return object != nullptr && object->IsEffectivelyVisible() && object->HitTest(x, y);
  };
  switch (kStages[stage]) {
    case kCouple: return hit(mElements[kCouple].object);
    case kBirds:
      if (hit(mElements[kBirds].object)) return true;
      for (SceneObject* part : mBirdParts)
        if (hit(part)) return true;
      return false;
    default: return hit(mElements[kStatue].object) || hit(mBalls[0]) || hit(mBalls[1]);
  }
}

void SequenceMiniGame::PickUp(int32_t stage, int32_t x, int32_t y) {
  ElementState& element = mElements[kStages[stage]];
  if (InTrack(element.current)) mOccupied[element.current] = false;
  mTakenFrom = element.current;
  element.current = -1;
  mCarried = stage;
  SetStageLayers(stage);
  SetCombinedPosition(*element.object, ScreenToParent(*element.object, x, y));
  ShowFreeSpots(true);
}

void SequenceMiniGame::TryDrop() {
  const Element e = kStages[mCarried];
  ElementState& element = mElements[e];
  // The reach is measured in the game's own space, so a game drawn scaled
  // (a smaller window, a scaled scene) keeps the same reach on its shelf.
  const ScenePoint at = WorldToLocal(element.object->GetWorldOrigin());
  for (int32_t p = 0; p < kPositions; ++p) {
    if (mOccupied[p] || !WithinDistance(WorldToLocal(mSpots[p]->GetWorldOrigin()), at, kSnapDistance)) continue;
    PutOnSpot(e, p);
    if (e == kStatue) ShowVariant(mBalls, &mShownBall, 0);
    PlayChain(element.object);
    element.current = p;
    // Written at once as well as by SaveState: a game hidden before its
    // location is stored is not asked for its state.
    element.object->SetIntProperty(kChainCurrentPosition, p);
    ShowFreeSpots(false);
    mOccupied[p] = true;
    mCarried = -1;
    mRewindPending = true;
    return;
  }
}

// A carry not finished is let go where it began: the stage goes back on
// the place it was taken from, which nothing else can have taken meanwhile.
void SequenceMiniGame::PutBackCarried() {
  if (mCarried < 0) return;
  const Element e = kStages[mCarried];
  ElementState& element = mElements[e];
  ShowFreeSpots(false);
  mCarried = -1;
  if (!InTrack(mTakenFrom) || mOccupied[mTakenFrom]) return;
  PutOnSpot(e, mTakenFrom);
  element.current = mTakenFrom;
  mOccupied[mTakenFrom] = true;
}

void SequenceMiniGame::HandlePress(int32_t x, int32_t y) {
  if (mRewindPending) return;
  if (mCarried >= 0) {
    TryDrop();
    return;
  }
  if (mRunning) return;
  // The bag starts a run only once the last one has reset.
  if (mChain == 0 && mBag->IsEffectivelyVisible() && mBag->HitTest(x, y)) {
    PlayChain(mBag);
    mRunning = true;
    ShowChain(mBagZone, false);
    return;
  }
  for (int32_t s = 0; s < static_cast<int32_t>(kStages.size()); ++s) {
    if (StageHit(s, x, y)) {
      PickUp(s, x, y);
      return;
    }
  }
}

bool SequenceMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (mReady && GetStatus() == kMiniGameActive) HandlePress(x, y);
  return false;
}

void SequenceMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || mCarried < 0) return;
  SceneObject* stage = mElements[kStages[mCarried]].object;
  SetCombinedPosition(*stage, ScreenToParent(*stage, x, y));
}

// ---- The run ------------------------------------------------------------------------------

void SequenceMiniGame::ShowVariant(std::array<SceneObject*, 2>& group, int32_t* shown, int32_t i) {
  for (SceneObject* variant : group) ShowChain(variant, false);
  ShowChain(group[i], true);
  *shown = i;
}

void SequenceMiniGame::ShowPumpkin(int32_t i) {
  for (SceneObject* pumpkin : mPumpkins) ShowChain(pumpkin, false);
  ShowChain(mPumpkins[i], true);
  mShownPumpkin = i;
}

void SequenceMiniGame::AdvanceChain() {
  for (int32_t p = mChain + 1; p < kPositions; ++p) {
    if (mOccupied[p]) {
      mChain = p;
      return;
    }
  }
}

int32_t SequenceMiniGame::FreeAfterChain() const {
  int32_t free = 0;
  for (int32_t p = mChain + 1; p < kPositions && !mOccupied[p]; ++p) ++free;
  return free;
}

void SequenceMiniGame::Fail() {
  mRunning = false;
  mRewindPending = true;
}

bool SequenceMiniGame::IsStill(Element e) const { return !IsChainPlaying(mElements[e].object); }

bool SequenceMiniGame::AnyRunElementPlaying() const { return !IsStill(kWater) || !IsStill(kSkull) || !IsStill(kBirds); }

void SequenceMiniGame::CheckFugu() {
  SceneObject* fugu = mElements[kFugu].object;
  if (mChain != 0) return;
  if (Unplayed(fugu)) {
    if (ChainProgress(mBag) > 0.5f) {
      ShowPumpkin(PumpkinForGap(FreeAfterChain()));
      PlayChain(fugu);
      PlayChain(mPumpkins[mShownPumpkin]);
    }
  } else if (Finished(mPumpkins[mShownPumpkin])) {
    AdvanceChain();
  }
}

// An element that only plays in its turn; with onOwnPlace the run fails
// when it stands anywhere but on its own place.
void SequenceMiniGame::CheckPlain(int32_t kind, bool onOwnPlace) {
  const ElementState& element = mElements[kind];
  if (element.current != mChain) return;
  if (Unplayed(element.object)) {
    PlayChain(element.object);
    if (onOwnPlace && element.current != element.truePosition) Fail();
  } else if (Finished(element.object)) {
    AdvanceChain();
  }
}

void SequenceMiniGame::CheckCouple() { CheckPlain(kCouple, true); }

void SequenceMiniGame::CheckWater() {
  const ElementState& water = mElements[kWater];
  if (water.current != mChain) return;
  if (Unplayed(water.object)) {
    const bool rightBefore = mElements[kCouple].current == mChain - 1;
    ShowVariant(mWaters, &mShownWater, rightBefore ? 0 : 1);
    PlayChain(water.object);
    PlayChain(mWaters[mShownWater]);
    if (!rightBefore) Fail();
  } else if (Finished(mWaters[mShownWater])) {
    AdvanceChain();
  }
}

void SequenceMiniGame::CheckBoat() {
  const ElementState& boat = mElements[kBoat];
  if (boat.current != mChain) return;
  if (Unplayed(boat.object)) {
    PlayChain(boat.object);
    // A boat on the last place has nothing after it.
    if (!InTrack(mChain + 1) || !mOccupied[mChain + 1]) Fail();
  } else if (Finished(boat.object)) {
    AdvanceChain();
  }
}

void SequenceMiniGame::CheckBirds() { CheckPlain(kBirds, true); }

void SequenceMiniGame::CheckSkull() { CheckPlain(kSkull, false); }

void SequenceMiniGame::CheckStatue() {
  const ElementState& statue = mElements[kStatue];
  if (statue.current != mChain) return;
  if (Unplayed(statue.object)) {
    const bool right = statue.current == statue.truePosition;
    ShowVariant(mBalls, &mShownBall, right ? 1 : 0);
    PlayChain(statue.object);
    PlayChain(mBalls[mShownBall]);
    if (!right) Fail();
  } else if (Finished(mBalls[mShownBall])) {
    AdvanceChain();
  }
}

void SequenceMiniGame::CheckJaws() {
  const ElementState& jaws = mElements[kJaws];
  if (jaws.current != mChain) return;
  if (Unplayed(jaws.object)) {
    int32_t before = mChain - 1;
    while (before >= 0 && !mOccupied[before]) --before;
    if (before < 0 || before != mElements[kStatue].current) {
      Fail();
      return;
    }
    PlayChain(jaws.object);
  } else if (Finished(jaws.object)) {
    mWon = true;
  }
}

void SequenceMiniGame::StepChain() {
  if (mRunning) {
    void (SequenceMiniGame::*const checkers[])() = {
        &SequenceMiniGame::CheckFugu,  &SequenceMiniGame::CheckCouple, &SequenceMiniGame::CheckWater,
        &SequenceMiniGame::CheckBoat,  &SequenceMiniGame::CheckBirds,  &SequenceMiniGame::CheckSkull,
        &SequenceMiniGame::CheckStatue, &SequenceMiniGame::CheckJaws};
    for (auto check : checkers) {
      if (!mRunning) break;
      (this->*check)();
    }
    if (mRunning) return;
  }
  if (mChain < 1 || AnyRunElementPlaying()) return;
  if (--mResetCountdown > 0) return;
  ShowChain(mBagZone, true);
  ResetChain();
}

void SequenceMiniGame::RewindStages() {
  if (mRunning || !mRewindPending) return;
  if (!IsStill(kCouple) || !IsStill(kBirds) || !IsStill(kStatue) || !IsStill(kBoat)) return;
  // Rewound, a stage stands on its place exactly, as a visit puts it.
  for (Element e : kStages) {
    RewindChain(mElements[e].object);
    if (InTrack(mElements[e].current)) PutOnSpot(e, mElements[e].current);
  }
  mRewindPending = false;
}

void SequenceMiniGame::StepGame(float /*dt*/) {
  if (!mReady) return;
  RewindStages();
  StepChain();
}

// ---- Win ----------------------------------------------------------------------------------

bool SequenceMiniGame::IsWon() { return mWon; }

void SequenceMiniGame::OnWin() {
  if (!mReady) return;
  const bool skipped = !mWon;
  mWon = true;
  if (mCarried >= 0) ShowFreeSpots(false);
  mCarried = -1;
  if (skipped) {
    // A skip runs no chain: a run under way stops, and every element
    // stands rewound, as a visit after the skip shows them (a stage put on
    // its spot in the middle of its drop animation would keep that
    // animation's offset once it ends).
    mRunning = false;
    mRewindPending = false;
    ResetChain();
    ShowChain(mBagZone, true);
    // A spot shown for a carry may still be in its hop: the stages go
    // where the spots rest.
    for (SceneObject* spot : mSpots) RewindChain(spot);
  }
  for (Element e : kStages) {
    ElementState& element = mElements[e];
    if (!InTrack(element.truePosition)) continue;
    PutOnSpot(e, element.truePosition);
    element.current = element.truePosition;
    element.object->SetIntProperty(kChainCurrentPosition, element.current);
  }
}

}  // namespace Orvo
